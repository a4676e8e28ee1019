// The web page's engine: the command-line tool's own commands, called with its arguments, plus what the
// page needs to show and keep a settings file (its content as a script object, the factory settings)
// and to draw the illustrations' triangles. The data set lives in the module's file system under
// /SYSTEM/, packed beside the module.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/cli_session.h"
#include "cli/command_support.h"
#include "cli/run_tool.h"
#include "core/base/engine_error.h"
#include "core/design/design_plot.h"
#include "core/design/monte_carlo_model.h"
#include "core/pictures/icon_list.h"
#include "core/pictures/triangle_file.h"
#include "core/pictures/triangle_geometry.h"
#include "core/settings/settings_file.h"

namespace quendalrix::web {

namespace {

using emscripten::val;

// The slash at the end is needed: Pictures puts the icon list's file name directly behind this
// text.
constexpr const char* kDataFolder = "/SYSTEM/";

// Texts cross to the page as bytes (Latin-1 and UTF-8 alike stay as they are); the page decodes them.
val Bytes(const std::string& text) {
  // The view only points into the module's memory; constructing a new Uint8Array from it copies
  // the bytes, so the result outlives text. char is signed here, and the conversion wraps, so a
  // byte seen as -23 arrives as 233.
  return val::global("Uint8Array").new_(emscripten::typed_memory_view(text.size(), text.data()));
}

// The reverse of Bytes. The string gets its full size first, because the page's bytes are written
// straight into its buffer, and zero bytes within the text survive.
std::string FromBytes(const val& bytes) {
  const auto size = bytes["length"].as<std::size_t>();
  std::string text(size, '\0');
  // A window onto the string's own buffer: set() on it copies the page's bytes into text without a
  // detour. It must not be used after text has moved or been destroyed.
  val view = val(emscripten::typed_memory_view(size, reinterpret_cast<unsigned char*>(text.data())));
  view.call<void>("set", bytes);
  return text;
}

// Sends what the engine writes to the standard streams elsewhere while it does something else than
// answer as the tool (its messages then go to the worker's list of messages).
class StreamCapture {
 public:
  // rdbuf with an argument installs the new buffer and returns the previous one, which is kept for
  // the destructor. Both streams may share one target, as in FactorySettings, so that their
  // messages stay in the order they were written.
  StreamCapture(std::ostream& out, std::ostream& err)
      : oldOut_(std::cout.rdbuf(out.rdbuf())), oldErr_(std::cerr.rdbuf(err.rdbuf())) {}
  // Runs on an exception too, so the standard streams never keep pointing at a buffer that is
  // about to go. The target stream must be declared before the capture, so that it is destroyed
  // after it.
  ~StreamCapture() {
    std::cout.rdbuf(oldOut_);
    std::cerr.rdbuf(oldErr_);
  }
  // A copy would restore the old buffers when it is destroyed, while the original is still meant
  // to capture.
  StreamCapture(const StreamCapture&) = delete;
  StreamCapture& operator=(const StreamCapture&) = delete;

 private:
  std::streambuf* oldOut_;
  std::streambuf* oldErr_;
};

// One call of the tool, as a process of its own: its answer and its messages go to the module's
// standard output and error, which the worker collects byte by byte. Returns the exit status.
int Run(const val& args) {
  const auto list = emscripten::vecFromJSArray<std::string>(args);
  const int status = cli::RunTool(list, kDataFolder, std::cout);
  // The C++ streams are flushed before the C ones, because what they hold may pass through stdout
  // and stderr. Without this, text left in a buffer could turn up in the answer of the next call.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(stdout);
  std::fflush(stderr);
  return status;
}

// Builds an ordinary script array, whose numbers are doubles: a float 0.1 shows as
// 0.10000000149011612 and comes back as the same float through ReadFloats.
val FloatArray(const float* values, std::size_t count) {
  val array = val::array();
  for (std::size_t i = 0; i < count; ++i) array.call<void>("push", values[i]);
  return array;
}

// Takes as many values as both sides have. With three numbers for an array of five, the last two
// elements keep what they held; numbers beyond the fifth are ignored.
template <std::size_t N>
void ReadFloats(const val& array, std::array<float, N>& values) {
  for (std::size_t i = 0; i < N && i < array["length"].as<std::size_t>(); ++i)
    values[i] = array[i].as<float>();
}

// The property names are a contract with SideFrom and the page: a name changed here has to change
// there as well. slumped crosses as the number stored in the file, not as a boolean.
val SideObject(const SideRecord& side) {
  val object = val::object();
  object.set("slumped", side.slumped);
  object.set("slumpValue", side.slumpValue);
  object.set("percentile", side.percentile);
  object.set("adjustments", FloatArray(side.adjustments.data(), side.adjustments.size()));
  object.set("groupName", Bytes(side.groupName));
  object.set("groupAge", Bytes(side.groupAge));
  return object;
}

// Every property must be present, since FromBytes needs a real byte array; an empty text is an
// array of length 0, not null.
SideRecord SideFrom(const val& object) {
  SideRecord side;
  side.slumped = object["slumped"].as<std::int16_t>();
  side.slumpValue = object["slumpValue"].as<std::int16_t>();
  side.percentile = object["percentile"].as<float>();
  ReadFloats(object["adjustments"], side.adjustments);
  side.groupName = FromBytes(object["groupName"]);
  side.groupAge = FromBytes(object["groupAge"]);
  return side;
}

val DesignObject(const MonteCarloSettings& design) {
  val object = val::object();
  object.set("smallestCount", design.smallestCount);
  object.set("largestCount", design.largestCount);
  val names = val::array();
  val percentiles = val::array();
  // Both tables cross as arrays of two rows, each with its full number of columns, unused ones
  // included, so that row and column mean the same on the page as in the settings.
  for (int row = 0; row < 2; ++row) {
    val rowNames = val::array();
    for (const std::string& name : design.dimensionNames[row]) rowNames.call<void>("push", Bytes(name));
    names.call<void>("push", rowNames);
    percentiles.call<void>("push", FloatArray(design.dimensionPercentiles[row].data(), kMaxDesignDimensions));
  }
  object.set("dimensionNames", names);
  object.set("dimensionPercentiles", percentiles);
  object.set("targetFrom", design.targetFrom);
  object.set("targetTo", design.targetTo);
  object.set("adjustAuto", design.adjustAuto);
  object.set("largestGroupName", Bytes(design.largestGroupName));
  object.set("smallestGroupName", Bytes(design.smallestGroupName));
  object.set("largestPercentile", design.largestPercentile);
  object.set("smallestPercentile", design.smallestPercentile);
  return object;
}

// Writes into an existing design instead of returning one. Each name of both rows is read, so the
// page has to return the name rows at full length; a shorter row of percentiles only leaves the
// remaining ones as they were.
void DesignFrom(const val& object, MonteCarloSettings& design) {
  design.smallestCount = object["smallestCount"].as<std::int32_t>();
  design.largestCount = object["largestCount"].as<std::int32_t>();
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < kMaxDesignDimensions; ++i) {
      design.dimensionNames[row][i] = FromBytes(object["dimensionNames"][row][i]);
    }
    ReadFloats(object["dimensionPercentiles"][row], design.dimensionPercentiles[row]);
  }
  design.targetFrom = object["targetFrom"].as<float>();
  design.targetTo = object["targetTo"].as<float>();
  design.adjustAuto = object["adjustAuto"].as<bool>();
  design.largestGroupName = FromBytes(object["largestGroupName"]);
  design.smallestGroupName = FromBytes(object["smallestGroupName"]);
  design.largestPercentile = object["largestPercentile"].as<float>();
  design.smallestPercentile = object["smallestPercentile"].as<float>();
}

// A settings file's content as the page edits it, or {problem} when the file cannot be read.
val ReadSettings(const val& bytes) {
  std::string problem;
  const auto content = ParseSettingsFile(FromBytes(bytes), problem);
  val object = val::object();
  // The page tells the two outcomes apart by the problem property; an object that has it carries
  // none of the settings.
  if (!content) {
    object.set("problem", problem);
    return object;
  }
  val sides = val::array();
  for (const SideRecord& side : content->sides) sides.call<void>("push", SideObject(side));
  object.set("sides", sides);
  object.set("metricUnits", content->metricUnits);
  object.set("illustrationStyle", content->illustrationStyle);
  val exportOptions = val::array();
  // The export options have no names on the page, only positions: content, adjustments, format,
  // file and clipboard are 0 to 4. WriteSettings reads them back by the same indexes, so the order
  // may change only in both places.
  for (std::int32_t value : {content->exportContent, content->exportIncludeAdjustments, content->exportFormat,
                             content->exportToFile, content->exportAccumulateClipboard}) {
    exportOptions.call<void>("push", value);
  }
  object.set("exportOptions", exportOptions);
  object.set("dataPointsPerSample", content->dataPointsPerSample);
  object.set("numberOfSamples", content->numberOfSamples);
  object.set("consistency", content->consistency);
  object.set("sampleSizeFactor", content->sampleSizeFactor);
  object.set("sampleRange", content->sampleRange);
  // null stands for a field the file does not have, which keeps it apart from a stored 0.
  object.set("designMethod", content->designMethod ? val(*content->designMethod) : val::null());
  object.set("maximumSamples", content->maximumSamples ? val(*content->maximumSamples) : val::null());
  object.set("design", DesignObject(content->monteCarlo));
  val composites = val::array();
  for (const CompositeRecord& composite : content->composites) {
    val entry = val::object();
    entry.set("name", Bytes(composite.name));
    entry.set("age", Bytes(composite.age));
    entry.set("infant", composite.infant);
    entry.set("correlationFile", Bytes(composite.correlationFile));
    // Information for the page only: WriteSettings does not read this flag back.
    entry.set("readable", composite.readable);
    val constituents = val::array();
    for (const ConstituentRecord& part : composite.constituents) {
      val constituent = val::object();
      constituent.set("name", Bytes(part.name));
      constituent.set("age", Bytes(part.age));
      constituent.set("proportion", part.proportion);
      constituents.call<void>("push", constituent);
    }
    entry.set("constituents", constituents);
    composites.call<void>("push", entry);
  }
  object.set("composites", composites);
  return object;
}

// The bytes of a settings file, or {problem} naming the field that does not fit.
val WriteSettings(const val& object) {
  SettingsFileContent content;
  // The count comes from the record, not from the page's array, so the page must supply an entry
  // for every side the record has.
  for (std::size_t i = 0; i < content.sides.size(); ++i) content.sides[i] = SideFrom(object["sides"][i]);
  content.metricUnits = object["metricUnits"].as<std::int16_t>();
  content.illustrationStyle = object["illustrationStyle"].as<std::int16_t>();
  const val exportOptions = object["exportOptions"];
  content.exportContent = exportOptions[0].as<std::int32_t>();
  content.exportIncludeAdjustments = exportOptions[1].as<std::int32_t>();
  content.exportFormat = exportOptions[2].as<std::int32_t>();
  content.exportToFile = exportOptions[3].as<std::int32_t>();
  content.exportAccumulateClipboard = exportOptions[4].as<std::int32_t>();
  content.dataPointsPerSample = object["dataPointsPerSample"].as<std::uint32_t>();
  content.numberOfSamples = object["numberOfSamples"].as<std::int16_t>();
  content.consistency = object["consistency"].as<float>();
  content.sampleSizeFactor = object["sampleSizeFactor"].as<float>();
  content.sampleRange = object["sampleRange"].as<std::int16_t>();
  // On null the optional stays empty and the field counts as absent. The page has to send null
  // itself: a property left out is undefined, which isNull does not match.
  if (!object["designMethod"].isNull()) content.designMethod = object["designMethod"].as<std::int32_t>();
  if (!object["maximumSamples"].isNull())
    content.maximumSamples = object["maximumSamples"].as<std::int32_t>();
  DesignFrom(object["design"], content.monteCarlo);
  const val composites = object["composites"];
  // Unlike the sides, the composites are counted by the page's own array, so the page adds or
  // removes a group by changing the array; the same holds for the constituents below.
  for (std::size_t i = 0; i < composites["length"].as<std::size_t>(); ++i) {
    const val entry = composites[i];
    CompositeRecord composite;
    composite.name = FromBytes(entry["name"]);
    composite.age = FromBytes(entry["age"]);
    composite.infant = entry["infant"].as<bool>();
    composite.correlationFile = FromBytes(entry["correlationFile"]);
    const val constituents = entry["constituents"];
    for (std::size_t j = 0; j < constituents["length"].as<std::size_t>(); ++j) {
      composite.constituents.push_back({FromBytes(constituents[j]["name"]), FromBytes(constituents[j]["age"]),
                                        constituents[j]["proportion"].as<int>()});
    }
    content.composites.push_back(std::move(composite));
  }
  // Only the encoding is guarded, and its result is a byte array. A problem is returned as an
  // object instead, so the page has to check which of the two it got.
  try {
    return Bytes(EncodeSettingsFile(content));
  } catch (const EngineError& error) {
    val problem = val::object();
    problem.set("problem", std::string(error.what()));
    return problem;
  }
}

// The settings file of the factory settings, and the clothing items' captions of both data sets, as
// the tool starts without a settings file.
val FactorySettings() {
  std::ostringstream messages;
  // Set up before the session, so that messages from starting it are caught as well.
  StreamCapture capture(messages, messages);
  const cli::Arguments none({}, {});
  cli::Session session(none, kDataFolder);
  const std::string path = "/tmp/factory.qdx";
  val result = val::object();
  // The factory settings become bytes by saving them to a scratch file and reading that back in
  // binary. If saving fails, the result has no file property, but the captions and messages are
  // still filled in.
  if (session.Options().SaveTo(path)) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    result.set("file", Bytes(bytes.str()));
  }
  for (const bool infant : {false, true}) {
    val captions = val::array();
    for (const std::string& caption : session.Options().Data(infant).AdjustmentCaptions()) {
      captions.call<void>("push", Bytes(caption));
    }
    result.set(infant ? "infantClothing" : "adultClothing", captions);
  }
  // Read last, so that the text includes what saving and fetching the captions wrote.
  result.set("messages", messages.str());
  return result;
}

// The illustrations of the icon list: each picture's title, its triangles (tip, direction and the three
// corners) and the dimensions drawn between two of them.
val Pictures() {
  val pictures = val::array();
  const IconList icons = ReadIconList(std::string(kDataFolder) + kIconListFile);
  for (const std::string& name : icons.names) {
    // Blank names in the icon list give no picture, so a position in the returned array need not
    // be the position in the list.
    if (name.empty()) continue;
    val picture = val::object();
    picture.set("name", name);
    picture.set("infant", IsInfantPicture(name));
    // Guarded picture by picture: a triangle file that cannot be read costs only its own entry,
    // which keeps its name and infant flag and gets a problem in place of the drawing.
    try {
      const TriangleFile file = ReadTriangleFile(TriangleFilePath(kDataFolder, name));
      picture.set("title", Bytes(file.title));
      val triangles = val::array();
      for (const TriangleSpot& spot : file.triangles) {
        // The corners are laid out flat as x, y, x, y, x, y, so a triangle is six numbers, with
        // corner 1 at positions 2 and 3.
        val triangle = val::array();
        for (const PicturePoint& corner : TriangleCorners(spot.x, spot.y, spot.direction).corners) {
          triangle.call<void>("push", corner.x);
          triangle.call<void>("push", corner.y);
        }
        triangles.call<void>("push", triangle);
      }
      picture.set("triangles", triangles);
      val links = val::array();
      for (const DimensionLink& link : file.links) {
        val entry = val::object();
        entry.set("first", link.first);
        entry.set("second", link.second);
        entry.set("name", Bytes(link.name));
        links.call<void>("push", entry);
      }
      picture.set("links", links);
      val pairs = val::array();
      for (const TrianglePair& pair : file.pairs) {
        val entry = val::array();
        entry.call<void>("push", pair.a);
        entry.call<void>("push", pair.b);
        pairs.call<void>("push", entry);
      }
      picture.set("pairs", pairs);
    } catch (const EngineError& error) {
      picture.set("problem", std::string(error.what()));
    }
    pictures.call<void>("push", picture);
  }
  return pictures;
}

// Flattens the points to save an array for each one: (1, 2) and (3, 4) become 1, 2, 3, 4, so the
// page steps through the list in twos.
val Points(const std::vector<std::array<double, 2>>& points) {
  val list = val::array();
  for (const auto& point : points) {
    list.call<void>("push", point[0]);
    list.call<void>("push", point[1]);
  }
  return list;
}

// The tick positions are worked out here along with the limits, so the page draws the axis without
// a rule of its own for spacing them.
val Range(const PlotRange& range) {
  val object = val::object();
  object.set("low", range.low);
  object.set("high", range.high);
  val ticks = val::array();
  for (double tick : RangeTicks(range)) ticks.call<void>("push", tick);
  object.set("ticks", ticks);
  return object;
}

// The design plot of the desktop's results window over two dimensions of a design: the Users' groups as
// contour ellipses and each side's limits, from the page's settings (`args`: --settings, --units,
// --infant as the page calls the tool) and each dimension's percentile on each side (negative: none).
// {problem} when there is no picture (a group without data for a dimension).
val DesignPlotOf(const val& args, const std::string& xName, const std::string& yName, double xSmallest,
                 double xLargest, double ySmallest, double yLargest) {
  std::ostringstream messages;
  StreamCapture capture(messages, messages);
  val result = val::object();
  try {
    const cli::Arguments arguments(emscripten::vecFromJSArray<std::string>(args), {"--infant"});
    cli::Session session(arguments, kDataFolder);
    Settings& settings = session.Options();
    Population& group = cli::RequiredGroup(settings.CurrentLargest(), "Largest User");
    // The correlation file is the default one of the Largest User's group, and the single
    // coefficient taken from it below serves the plot as a whole.
    MonteCarloModel model(DefaultCorrelationFile(group), settings.SystemFolder(),
                          settings.DesignParameters());
    // Only a negative number means no limit: -1 gives an empty optional, while 0 is passed on as a
    // percentile of 0 and 95 as 95.
    const auto percentile = [](double value) {
      return value < 0 ? std::nullopt : std::optional<float>(static_cast<float>(value));
    };
    const PlotDimension x{&session.FindDimension(xName), percentile(xSmallest), percentile(xLargest)};
    const PlotDimension y{&session.FindDimension(yName), percentile(ySmallest), percentile(yLargest)};
    double correlation = 0.0;
    // A pair without a coefficient is drawn as uncorrelated. The reset makes this hold whatever
    // the failed lookup left in the variable.
    if (!model.Coefficient(x.measurement->name, y.measurement->name, correlation)) correlation = 0.0;
    const auto plot = MakeDesignPlot(x, y, correlation, settings.CurrentSmallest().population,
                                     settings.CurrentLargest().population, settings.metricUnits);
    if (!plot) {
      result.set("problem", std::string("no plot: a group has no data for one of the dimensions"));
      return result;
    }
    result.set("xName", plot->xName);
    result.set("yName", plot->yName);
    result.set("xUnit", plot->xUnit);
    result.set("yUnit", plot->yUnit);
    result.set("x", Range(plot->x));
    result.set("y", Range(plot->y));
    // A limit that is not set reaches the page as null under its usual name, so the page can tell
    // it from a limit at 0.
    const auto optional = [](const std::optional<double>& value) {
      return value ? val(*value) : val::null();
    };
    result.set("xLower", optional(plot->xLower));
    result.set("xUpper", optional(plot->xUpper));
    result.set("yLower", optional(plot->yLower));
    result.set("yUpper", optional(plot->yUpper));
    val groups = val::array();
    for (const PlotGroup& entry : plot->groups) {
      val item = val::object();
      item.set("label", Bytes(entry.label));
      val contours = val::array();
      // Each group gets one closed set of points per share, and the share travels with it, so the
      // page can label or style the contours without knowing the list.
      for (double share : kPlotContourShares) {
        val contour = val::object();
        contour.set("share", share);
        contour.set("points", Points(ContourEllipse(entry, share)));
        contours.call<void>("push", contour);
      }
      item.set("contours", contours);
      groups.call<void>("push", item);
    }
    result.set("groups", groups);
  } catch (const std::exception& error) {
    // Catches every standard exception, not just the engine's own, so bad arguments also come back
    // as text. Properties set before the failure remain in the result, so the page must look for
    // problem first.
    result.set("problem", std::string(error.what()));
  }
  return result;
}

}  // namespace

// The quoted names are what the page calls, so renaming one breaks the page, while the C++
// functions behind them can be renamed freely. Parameters declared as std::string arrive as UTF-8
// text, unlike the byte arrays used for the texts of settings files.
EMSCRIPTEN_BINDINGS(quendalrix) {
  emscripten::function("designPlot", &DesignPlotOf);
  emscripten::function("run", &Run);
  emscripten::function("readSettings", &ReadSettings);
  emscripten::function("writeSettings", &WriteSettings);
  emscripten::function("factorySettings", &FactorySettings);
  emscripten::function("pictures", &Pictures);
}

}  // namespace quendalrix::web
