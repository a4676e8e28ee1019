// The engine runs here, off the page's thread: the tool's commands, the settings file's content and
// the illustrations' triangles, each answered by message.
'use strict';
importScripts('quendalrix.js');

// The module's standard output and error, byte for byte, as a process of the tool would write them.
let output = [];
let errors = [];
const engine = createQuendalrix({
  locateFile: (name) => name,
  stdout: (byte) => { if (byte !== null) output.push(byte); },
  stderr: (byte) => { if (byte !== null) errors.push(byte); },
});

const handlers = {
  run: (m, {args}) => {
    output = [];
    errors = [];
    const status = m.run(args);
    const result = {status, stdout: Uint8Array.from(output), stderr: Uint8Array.from(errors)};
    output = [];
    errors = [];
    return result;
  },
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
    const result = handlers[kind](m, event.data);
    postMessage({id, result});
  } catch (error) {
    postMessage({id, error: String(error && error.message ? error.message : error)});
  }
};

engine.then(() => postMessage({ready: true}), (error) => postMessage({failed: String(error)}));
