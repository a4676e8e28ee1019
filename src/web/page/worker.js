// The engine runs here, off the page's thread: the tool's commands, the settings file's content and
// the illustrations' triangles, each answered by message.
'use strict';
importScripts('quendalrix.js');

let messages = [];
const engine = createQuendalrix({
  locateFile: (name) => name,
  print: (line) => messages.push(line),
  printErr: (line) => messages.push(line),
});

const handlers = {
  run: (m, {args}) => m.run(args),
  writeFile: (m, {path, bytes}) => {
    const folder = path.substring(0, path.lastIndexOf('/'));
    if (folder) m.FS.mkdirTree(folder);
    m.FS.writeFile(path, bytes);
    return true;
  },
  removeFile: (m, {path}) => {
    try { m.FS.unlink(path); } catch (error) { /* not there */ }
    return true;
  },
  readSettings: (m, {bytes}) => m.readSettings(bytes),
  writeSettings: (m, {content}) => m.writeSettings(content),
  factorySettings: (m) => m.factorySettings(),
  pictures: (m) => m.pictures(),
  designPlot: (m, {args, x, y, percentiles}) => m.designPlot(args, x, y, ...percentiles),
};

onmessage = async (event) => {
  const {id, kind} = event.data;
  try {
    const m = await engine;
    messages = [];
    const result = handlers[kind](m, event.data);
    postMessage({id, result, messages});
  } catch (error) {
    postMessage({id, error: String(error && error.message ? error.message : error), messages});
  }
};

engine.then(() => postMessage({ready: true}), (error) => postMessage({failed: String(error)}));
