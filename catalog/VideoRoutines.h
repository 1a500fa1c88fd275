// The video object's conditions, actions and expressions. A routine's code is its position in its
// table; the enumerators name them, and the entries below say what the event editor shows and what
// each does.
#pragma once

#include "Routine.h"

namespace catalog::video {

enum Condition : int {
    // Wider than CND_FILE_OPENED. After "Stop video" the clip stands at its start without being
    // cued, so this one holds and CND_FILE_OPENED does not; after "Goto beginning" both hold.
    CND_START_OF_VIDEO,
    CND_END_OF_VIDEO,
    // Testing this one has an effect: the test that matches the click type uses the click up. With
    // two events on the same click type, only the first one gets it, so the order of the events
    // matters.
    CND_USER_CLICK,
    // An answer of 0 has two readings, the first frame or a failed read, while -1 means no frame
    // could be asked for. A comparison such as "less than 10" also holds for -1.
    CND_CURRENT_FRAME,
    // In milliseconds, unlike the other routines that deal in time: a position of 1.5 s is 1500
    // here and 1.5 in EXP_TIME, while ACT_GOTO_TIME takes only whole seconds.
    CND_CURRENT_TIME,
    CND_FILE_OPENED,
    CND_VISIBLE,
    CND_IS_INDEO,
    CND_IS_ALT_LINE,
    // Decided by what a decoder accepts, a key text, and not by the name of a codec as
    // CND_IS_INDEO and CND_IS_DIVX are.
    CND_IS_INDIO,
    CND_IS_DIVX,
    CND_VIDEO_PAUSED,
    // Must stay last: its value is the number of conditions above it, 12, which the assertion at
    // the end compares with the size of kConditions.
    CND_COUNT
};

// A separate numbering from the conditions and expressions, again from 0. The names may repeat
// those of the blur object because each catalogue has its own namespace: ACT_SET_WIDTH is 15 here
// and 2 in catalog::blur, so a code means nothing without its object.
enum Action : int {
    ACT_PLAY,
    ACT_STOP,
    ACT_PAUSE,
    // Shares its routine with ACT_PLAY but keeps its own code, 3. Folding the two into one would
    // move ACT_PLAY_BACKWARD from 4 to 3 and shift the codes that follow it.
    ACT_RESUME,
    ACT_PLAY_BACKWARD,
    ACT_PLAY_FRAMES,
    // The last error has its own scale here: a missing player window gives 8 and a missing file 1,
    // whereas ACT_NEW_FILE_FROM_SELECTOR gives -1 without the window and 1 when the selector is
    // cancelled. The two cannot be read with one table of meanings.
    ACT_NEW_FILE,
    ACT_NEW_FILE_FROM_SELECTOR,
    ACT_HIDE,
    ACT_SHOW,
    ACT_GOTO_START,
    ACT_GOTO_END,
    ACT_GOTO_FRAME,
    // Takes an integer, so half seconds cannot be reached this way; the smallest step off the
    // start is 1 s. A 0 does more than move the clip: it cues it, after which CND_CURRENT_TIME
    // answers -1 until the clip plays.
    ACT_GOTO_TIME,
    // Treats negatives differently from the two single-value actions: -1 and 200 here keep the
    // width and set the height to 200, while -1 given to ACT_SET_WIDTH becomes the width.
    ACT_SET_SIZE,
    ACT_SET_WIDTH,
    ACT_SET_HEIGHT,
    ACT_FULL_SCREEN,
    ACT_NORMAL_SCREEN,
    ACT_CENTER,
    ACT_INDEO_FILL_COLOR,
    ACT_INDEO_ALT_LINE,
    ACT_INDEO_CONTRAST,
    ACT_INDEO_BRIGHTNESS,
    ACT_INDEO_SATURATION,
    ACT_INDEO_KEY,
    ACT_TOGGLE_KEEP_ASPECT,
    ACT_SET_BACK_COLOR,
    // Its code, 28, does not match its string number, 5050. Up to here an action's string is 5000
    // plus its code; after it the strings lag by one, so ACT_POSTPROCESSING_LEVEL, code 29, has
    // string 5028.
    ACT_INDIO_KEY,
    ACT_POSTPROCESSING_LEVEL,
    // Goes only into the object's stored value. EXP_DIVX_CONTRAST answers from the decoder while a
    // DivX decoder is in the graph, so it gives this value back only when there is none;
    // brightness and saturation work the same way.
    ACT_DIVX_CONTRAST,
    ACT_DIVX_BRIGHTNESS,
    ACT_DIVX_SATURATION,
    ACT_SET_X,
    ACT_SET_Y,
    // Linear in decibels, not in loudness: each step is 1 dB, so 80 gives (80 - 100) x 100 = -2000
    // hundredths, or -20 dB. The setting belongs to the open file and must be made again after
    // each new one.
    ACT_SET_VOLUME,
    // Equals 36, the number of actions, as long as it stays last and no enumerator is given a
    // value of its own.
    ACT_COUNT
};

// The codes of the values an application can read, numbered from 0 like the other two lists. In
// this table the string numbers follow the codes without a gap: 7000 plus the code, up to 7016 for
// EXP_FRAME_RATE.
enum Expression : int {
    // Asks for the same frame number as CND_CURRENT_FRAME but leaves the last error alone, so
    // reading it does not overwrite an error still to be looked at.
    EXP_FRAME,
    EXP_TOTAL_FRAMES,
    // An answer of 0.0 does not prove that the clip is at its start: a missing window and a failed
    // read give it too. Only refused time positions stand out, as -0.001, which is -1 ms in
    // seconds.
    EXP_TIME,
    // Whole seconds, cut, beside the fractional EXP_TIME: near the end of a clip of 2.9 s the
    // position reads 2.8 and the length 2, so the position can exceed the length.
    EXP_TOTAL_TIME,
    EXP_WIDTH,
    EXP_HEIGHT,
    // Must be read before the next display, which overwrites it. A code left by "New file %0" is
    // lost after that.
    EXP_LAST_ERROR,
    EXP_INDEO_KEY,
    EXP_INDEO_CONTRAST,
    EXP_INDEO_BRIGHTNESS,
    EXP_INDEO_SATURATION,
    // Without a decoder, an object that never had a value answers 0 here, where the Indeo
    // expressions answer the neutral 128. A 0 may therefore mean "never set" and not the lowest
    // contrast.
    EXP_DIVX_CONTRAST,
    EXP_DIVX_BRIGHTNESS,
    EXP_DIVX_SATURATION,
    EXP_INDIO_KEY,
    EXP_VOLUME,
    EXP_FRAME_RATE,
    // Equals 17 and must stay last, for the check of kExpressions.
    EXP_COUNT
};

namespace detail {
// Called without arguments, it leaves the prompt null and its number 0, which is how Parameter
// marks one without a title, as for CND_CURRENT_FRAME. The fileName flag keeps its default, false.
constexpr Parameter Number(const char* prompt = nullptr, int id = 0) { return {ParamKind::Number, prompt, id}; }
// For a text that is not a path, such as the key of ACT_INDIO_KEY.
constexpr Parameter Text(const char* prompt = nullptr, int id = 0) { return {ParamKind::Text, prompt, id}; }
// Has the same kind as Text; only the fourth field, set to true here, tells the two apart, so a
// reader of the catalogue that looks at the kind alone takes a path for ordinary text. Prompt and
// number have no defaults, so neither can be left out.
constexpr Parameter FileName(const char* prompt, int id) { return {ParamKind::Text, prompt, id, true}; }
// One parameter holds the whole colour, even where its prompt lists red, green and blue:
// ACT_INDEO_FILL_COLOR still has a parameterCount of 1.
constexpr Parameter Colour(const char* prompt = nullptr, int id = 0) { return {ParamKind::Colour, prompt, id}; }
// Fills in the kind alone; the prompt, its number and the file flag keep the defaults of
// Parameter.
constexpr Parameter ClickType() { return {ParamKind::ClickType}; }

// Says that the routine does not touch the last error, which is not the same as 0: a code left by
// an earlier routine is still there afterwards.
constexpr const char* kUnchanged = "unchanged";
// For the conditions that ask about the decoders. With the window present they write nothing, so a
// -1 read afterwards may also come from an earlier routine.
constexpr const char* kWindowOrUnchanged = "-1 without the player window; else unchanged";
// For the size and position actions, which write the last error in both cases. A value read
// straight afterwards is therefore their own.
constexpr const char* kSetOrMinusOne = "0; -1 without the player window";
// Unlike kSetOrMinusOne, a missing window leaves no trace here. A 0 read afterwards may be older
// than the action, so it does not show that the value was set.
constexpr const char* kIndeoSet = "0; unchanged without the player window or an Indeo codec";
// The 0 tells that the value was recorded with a DivX decoder present, not that the picture
// changed.
constexpr const char* kDivxSet = "0; unchanged without the player window or a DivX decoder";
}  // namespace detail

// Entries stand in the order of Condition. Those marked comparison answer a number that the host
// compares; the others answer true or false, and raisedByObject marks the ones the object also
// raises itself. Fields left out keep the defaults of Routine, and the fields that are named must
// follow its order of declaration, since designated initializers may not be rearranged. String
// numbers are 6000 plus the code.
inline constexpr Routine kConditions[] = {
    {CATALOG_CODE(CND_START_OF_VIDEO), .text = "%o: start of video?", .textId = 6000,
     .does = "true while the clip stands at its start: after an open, \"Stop video\", \"Goto beginning\" or a "
             "seek to 0.1 s or less; raised every turn only while it is also cued there",
     .lastError = detail::kUnchanged, .raisedByObject = true},
    {CATALOG_CODE(CND_END_OF_VIDEO), .text = "%o: end of video?", .textId = 6001,
     .does = "true once the clip has reached its end; raised every turn until it is moved, rewound or "
             "replaced",
     .lastError = detail::kUnchanged, .raisedByObject = true},
    {CATALOG_CODE(CND_USER_CLICK), .text = "User %0 within %o", .textId = 6002, .parameterCount = 1,
     .parameters = {detail::ClickType()},
     .does = "raised at each click on the player window; the first event that tests it for that click "
             "type takes the click, even when a later condition of that event then fails, so no other "
             "event sees that click",
     .lastError = detail::kUnchanged, .raisedByObject = true},
    {CATALOG_CODE(CND_CURRENT_FRAME), .text = "%o: current frame %0", .textId = 6003, .parameterCount = 1,
     .parameters = {detail::Number()},
     .does = "compares the current frame number; -1 without the player window, while cued or when the "
             "media refuses frames; 0 when the media takes frames but the read fails",
     .lastError = "-1 without the player window or while cued; else 0", .comparison = true},
    {CATALOG_CODE(CND_CURRENT_TIME), .text = "%o: current time %0", .textId = 6004, .parameterCount = 1,
     .parameters = {detail::Number()},
     .does = "compares the current position in milliseconds (1500 is 1.5 s); -1 without the player window, "
             "while cued or when the media refuses time positions; 0 when the read itself fails",
     .lastError = "-1 without the player window or while cued; else 0", .comparison = true},
    {CATALOG_CODE(CND_FILE_OPENED), .text = "%o: file is opened?", .textId = 6005,
     .does = "true only while the clip is cued (rewound by \"Goto beginning\" or a seek to 0.1 s or less, "
             "and not played since) and a file name is set; false while it plays, is paused or stopped, "
             "so also after an open without \"Play video at start\", which leaves it stopped; raised every "
             "turn while cued",
     .lastError = "-1 without the player window or when not cued; else unchanged", .raisedByObject = true},
    {CATALOG_CODE(CND_VISIBLE), .text = "%o: visible", .textId = 6006,
     .does = "true while the player window is shown", .lastError = detail::kUnchanged},
    {CATALOG_CODE(CND_IS_INDEO), .text = "%o: is an Indeo Video?", .textId = 6007,
     .does = "true when the file is decoded by an Indeo Video 5 codec", .lastError = detail::kWindowOrUnchanged},
    {CATALOG_CODE(CND_IS_ALT_LINE), .text = "%o: Is AltLine?", .textId = 6008,
     .does = "true while the Indeo alternate-line mode is on", .lastError = detail::kUnchanged},
    {CATALOG_CODE(CND_IS_INDIO), .text = "%o: Is an Indio Video?", .textId = 6009,
     .does = "true when a decoder of the file takes a key text", .lastError = detail::kWindowOrUnchanged},
    {CATALOG_CODE(CND_IS_DIVX), .text = "%o: Is an DIVX Video?", .textId = 6010,
     .does = "true when the file is decoded by a DivX decoder", .lastError = detail::kWindowOrUnchanged},
    {CATALOG_CODE(CND_VIDEO_PAUSED), .text = "%o: video paused?", .textId = 6011,
     .does = "true while paused (raised each turn then)", .lastError = detail::kUnchanged,
     .raisedByObject = true},
};

// In the texts, %0 and %1 stand for parameters[0] and parameters[1], and %o for the object, which
// is not counted: "Set %o Full Video " has a parameterCount of 0. The texts must equal the
// library's strings, so leading digits and trailing spaces stay. Prompts draw their numbers from
// the same 5000 range as the texts, so a new string must avoid both. Neither the numbers nor
// parameterCount are checked while compiling.
inline constexpr Routine kActions[] = {
    {CATALOG_CODE(ACT_PLAY), .text = "Play video", .textId = 5000,
     .does = "plays from the current position", .lastError = detail::kUnchanged},
    {CATALOG_CODE(ACT_STOP), .text = "Stop video", .textId = 5001,
     .does = "stops, rewinds and shows the first frame; does nothing when the clip is already stopped (after "
             "an open without \"Play video at start\", or once it has reached its end)",
     .lastError = detail::kUnchanged},
    {CATALOG_CODE(ACT_PAUSE), .text = "Pause video", .textId = 5002,
     .does = "pauses at the current position", .lastError = detail::kUnchanged},
    {CATALOG_CODE(ACT_RESUME), .text = "Resume video", .textId = 5003,
     .does = "plays from the current position (the same routine as \"Play video\")",
     .lastError = detail::kUnchanged},
    {CATALOG_CODE(ACT_PLAY_BACKWARD), .text = "Play video backward", .textId = 5004,
     .does = "nothing", .lastError = detail::kUnchanged},
    {CATALOG_CODE(ACT_PLAY_FRAMES), .text = "Play %0 frames", .textId = 5005, .parameterCount = 1,
     .parameters = {detail::Number()}, .does = "nothing", .lastError = detail::kUnchanged},
    {CATALOG_CODE(ACT_NEW_FILE), .text = "New file %0", .textId = 5006, .parameterCount = 1,
     .parameters = {detail::FileName("New Video File", 5037)},
     .does = "opens the named file in place of the current one and plays it when \"Play video at start\" is "
             "set, else leaves it stopped at its start; the new file plays at full volume, whatever \"Set "
             "Volume to %0\" set before; when the file is missing, the current clip plays on (from where "
             "it stood)",
     .lastError = "0 opened (also when only placing the window failed); 8 without the player window or "
                  "with an empty name; 1 no such file, a folder, or a name of 260 characters or more; 2 not "
                  "enough memory for another video; -1 the file cannot be played"},
    {CATALOG_CODE(ACT_NEW_FILE_FROM_SELECTOR), .text = "New file from selector", .textId = 5007,
     .does = "opens a file chosen in the \"Media\" file selector, as \"New file %0\" does",
     .lastError = "0 opened; 1 the selector was cancelled; 2 not enough memory for another video; -1 "
                  "without the player window or when the file cannot be played"},
    {CATALOG_CODE(ACT_HIDE), .text = "Hide", .textId = 5008,
     .does = "hides the player window", .lastError = detail::kUnchanged},
    {CATALOG_CODE(ACT_SHOW), .text = "Show", .textId = 5009,
     .does = "shows the player window", .lastError = detail::kUnchanged},
    {CATALOG_CODE(ACT_GOTO_START), .text = "Goto beginning", .textId = 5010,
     .does = "seeks to the start and cues the clip there: \"start of video?\" and \"file is opened?\" hold "
             "until it plays", .lastError = detail::kUnchanged},
    {CATALOG_CODE(ACT_GOTO_END), .text = "Goto end", .textId = 5011,
     .does = "seeks to the end and marks the position as at end", .lastError = detail::kUnchanged},
    {CATALOG_CODE(ACT_GOTO_FRAME), .text = "Goto frame %0", .textId = 5012, .parameterCount = 1,
     .parameters = {detail::Number("Select New Frame", 5038)},
     .does = "seeks to a frame (media that refuse frames do not move)", .lastError = detail::kUnchanged},
    {CATALOG_CODE(ACT_GOTO_TIME), .text = "Goto time %0", .textId = 5013, .parameterCount = 1,
     .parameters = {detail::Number("Select New Time (second)", 5051)},
     .does = "seeks to a time in whole seconds (the parameter is an integer); 0 cues the clip at its start, "
             "as \"Goto beginning\" does", .lastError = detail::kUnchanged},
    {CATALOG_CODE(ACT_SET_SIZE), .text = "Set horizontal size to %0, and vertical size to %1", .textId = 5014,
     .parameterCount = 2, .parameters = {detail::Number("New Width", 5039), detail::Number("New Height", 5040)},
     .does = "sets the object's width and height; a negative value keeps that one",
     .lastError = detail::kSetOrMinusOne},
    {CATALOG_CODE(ACT_SET_WIDTH), .text = "Set horizontal size to %0", .textId = 5015, .parameterCount = 1,
     .parameters = {detail::Number("Set horizontal size", 5058)},
     .does = "sets the object's width; a negative value is stored as it is (the two-value action keeps "
             "the old width instead)", .lastError = detail::kSetOrMinusOne},
    {CATALOG_CODE(ACT_SET_HEIGHT), .text = "Set vertical size to %0", .textId = 5016, .parameterCount = 1,
     .parameters = {detail::Number("Set vertical size", 5059)},
     .does = "sets the object's height; a negative value is stored as it is (the two-value action keeps "
             "the old height instead)", .lastError = detail::kSetOrMinusOne},
    {CATALOG_CODE(ACT_FULL_SCREEN), .text = "Set %o Full Video ", .textId = 5017,
     .does = "shows the video full screen (through a graph's own full-screen mode; on Media Foundation in "
             "a window of the object's over the whole monitor, see \"Which engine plays a file\"); does "
             "nothing for a file with sound only or while a video of the application is already full "
             "screen; without the player window or without media, a message box \"There is no window\" "
             "comes instead",
     .lastError = detail::kUnchanged},
    {CATALOG_CODE(ACT_NORMAL_SCREEN), .text = "Set %o Normal Video ", .textId = 5018,
     .does = "brings the video back from full screen into the player window, drawn there again (the same "
             "message box without the player window or without media); asks for a redisplay in every case",
     .lastError = detail::kUnchanged},
    {CATALOG_CODE(ACT_CENTER), .text = "Center Video", .textId = 5019,
     .does = "centres the object in the frame window", .lastError = "0; unchanged without the player window"},
    {CATALOG_CODE(ACT_INDEO_FILL_COLOR), .text = "Set Indeo TransFill RGB(%0)", .textId = 5020, .parameterCount = 1,
     .parameters = {detail::Colour("Red Transfill, 0 to 255, Green Transfill, 0 to 255, Blue Transfill, 0 to 255", 5041)},
     .does = "sets the Indeo transparency fill colour", .lastError = detail::kIndeoSet},
    {CATALOG_CODE(ACT_INDEO_ALT_LINE), .text = "Toggle Indeo AltLine", .textId = 5021,
     .does = "turns the Indeo alternate-line mode on or off", .lastError = detail::kIndeoSet},
    {CATALOG_CODE(ACT_INDEO_CONTRAST), .text = "Set Indeo Contrast to %0", .textId = 5022, .parameterCount = 1,
     .parameters = {detail::Number("Contrast, 0 to 256", 5045)},
     .does = "sets the Indeo contrast (128 is the codec's neutral value)", .lastError = detail::kIndeoSet},
    {CATALOG_CODE(ACT_INDEO_BRIGHTNESS), .text = "Set Indeo Brightness to %0", .textId = 5023, .parameterCount = 1,
     .parameters = {detail::Number("Brightness, 0 to 256", 5046)},
     .does = "sets the Indeo brightness (128 is neutral)", .lastError = detail::kIndeoSet},
    {CATALOG_CODE(ACT_INDEO_SATURATION), .text = "Set Indeo Saturation to %0", .textId = 5024, .parameterCount = 1,
     .parameters = {detail::Number("Saturation, 0 to 256", 5047)},
     .does = "sets the Indeo saturation (128 is neutral)", .lastError = detail::kIndeoSet},
    {CATALOG_CODE(ACT_INDEO_KEY), .text = "Set Indeo Password to %0", .textId = 5025, .parameterCount = 1,
     .parameters = {detail::Number("Numeric Password", 5048)},
     .does = "sets the numeric Indeo access key", .lastError = detail::kIndeoSet},
    {CATALOG_CODE(ACT_TOGGLE_KEEP_ASPECT), .text = "00Toggle (Keep Aspect Ratio)", .textId = 5026,
     .does = "turns \"Keep Aspect ratio\" on or off (also without the player window): while it is on, the "
             "picture keeps its proportions inside the object's rectangle, with borders beside or above it",
     .lastError = "0 with the player window; else unchanged"},
    {CATALOG_CODE(ACT_SET_BACK_COLOR), .text = "Set Background color to %0", .textId = 5027, .parameterCount = 1,
     .parameters = {detail::Colour()},
     .does = "sets the colour of the video window's border", .lastError = "0 with the player window; else unchanged"},
    {CATALOG_CODE(ACT_INDIO_KEY), .text = "Set Indio Password to %0", .textId = 5050, .parameterCount = 1,
     .parameters = {detail::Text()},
     .does = "stores a key text (its first 19 characters) and hands it to a decoder that takes one",
     .lastError = detail::kUnchanged},
    {CATALOG_CODE(ACT_POSTPROCESSING_LEVEL), .text = "Set Postprocessing level to %0", .textId = 5028,
     .parameterCount = 1, .parameters = {detail::Number("Set Postprocessing level (0 - 100)%", 5052)},
     .does = "nothing", .lastError = detail::kUnchanged},
    {CATALOG_CODE(ACT_DIVX_CONTRAST), .text = "Set DIVX Contrast to %0", .textId = 5029, .parameterCount = 1,
     .parameters = {detail::Number("Divx - Contrast, 0 to 256", 5053)},
     .does = "records a DivX contrast (the decoder is not told)", .lastError = detail::kDivxSet},
    {CATALOG_CODE(ACT_DIVX_BRIGHTNESS), .text = "Set DIVX Brightness to %0", .textId = 5030, .parameterCount = 1,
     .parameters = {detail::Number("Divx - Brightness, 0 to 256", 5054)},
     .does = "records a DivX brightness (the decoder is not told)", .lastError = detail::kDivxSet},
    {CATALOG_CODE(ACT_DIVX_SATURATION), .text = "Set DIVX Saturation to %0", .textId = 5031, .parameterCount = 1,
     .parameters = {detail::Number("Divx - Saturation, 0 to 256", 5055)},
     .does = "records a DivX saturation (the decoder is not told)", .lastError = detail::kDivxSet},
    {CATALOG_CODE(ACT_SET_X), .text = "Set horizontal position to %0", .textId = 5032, .parameterCount = 1,
     .parameters = {detail::Number("Set horizontal position", 5056)},
     .does = "sets the object's X in the frame", .lastError = detail::kSetOrMinusOne},
    {CATALOG_CODE(ACT_SET_Y), .text = "Set vertical position to %0", .textId = 5033, .parameterCount = 1,
     .parameters = {detail::Number("Set vertical position", 5057)},
     .does = "sets the object's Y in the frame", .lastError = detail::kSetOrMinusOne},
    {CATALOG_CODE(ACT_SET_VOLUME), .text = "Set Volume to %0", .textId = 5034, .parameterCount = 1,
     .parameters = {detail::Number("New Volume, 0 to 100", 5060)},
     .does = "sets the volume: v becomes (v - 100) x 100 hundredths of a decibel, not checked for range, "
             "so 100 is full, 90 is -10 dB, 50 is -50 dB (nearly silent) and 0 is -100 dB; it holds until "
             "the next file is opened, which plays at full volume",
     .lastError = "unchanged; -1 without the player window or sound"},
};

// Entries leave value at Integer unless they say otherwise: EXP_TIME and EXP_FRAME_RATE answer a
// float and EXP_INDIO_KEY a text. An entry whose answer changes type must change this field too,
// since the assertions below do not look at it. The texts end in an open bracket, which is part of
// the string.
inline constexpr Routine kExpressions[] = {
    {CATALOG_CODE(EXP_FRAME), .text = "Video Frame(", .textId = 7000,
     .does = "the current frame number; -1 without the player window or when the media refuses frames",
     .lastError = detail::kUnchanged},
    {CATALOG_CODE(EXP_TOTAL_FRAMES), .text = "Video Total Frames(", .textId = 7001,
     .does = "the length in frames; -1 without the player window", .lastError = detail::kUnchanged},
    {CATALOG_CODE(EXP_TIME), .text = "Video Time(", .textId = 7002,
     .does = "the current position in seconds (1.5 is a second and a half); 0.0 without the player "
             "window or while cued; -0.001 when the media refuses time positions; 0.0 when the read "
             "itself fails",
     .lastError = detail::kUnchanged, .value = ValueKind::Float},
    {CATALOG_CODE(EXP_TOTAL_TIME), .text = "Video Total Time(", .textId = 7003,
     .does = "the length in whole seconds, cut (a clip of 2.9 s reads 2); -1 without the player window", .lastError = detail::kUnchanged},
    {CATALOG_CODE(EXP_WIDTH), .text = "Video X Size(", .textId = 7004,
     .does = "the object's width", .lastError = detail::kUnchanged},
    {CATALOG_CODE(EXP_HEIGHT), .text = "Video Y Size(", .textId = 7005,
     .does = "the object's height", .lastError = detail::kUnchanged},
    {CATALOG_CODE(EXP_LAST_ERROR), .text = "Last Error(", .textId = 7006,
     .does = "the last error (each display sets it back to 0, or -1 without the player window)",
     .lastError = detail::kUnchanged},
    {CATALOG_CODE(EXP_INDEO_KEY), .text = "IndeoKey(", .textId = 7007,
     .does = "the numeric Indeo access key: read from the codec while an Indeo codec is in the graph, "
             "else the stored value (0 for an object that never had one)", .lastError = detail::kUnchanged},
    {CATALOG_CODE(EXP_INDEO_CONTRAST), .text = "GetIndeoContrast(", .textId = 7008,
     .does = "the Indeo contrast, 0 to 256 (128 neutral): read from the codec while an Indeo codec is in "
             "the graph, else the stored value (128 for an object that never had one)", .lastError = detail::kUnchanged},
    {CATALOG_CODE(EXP_INDEO_BRIGHTNESS), .text = "GetIndeoBrightness(", .textId = 7009,
     .does = "the Indeo brightness, 0 to 256 (128 neutral): read from the codec while an Indeo codec is in "
             "the graph, else the stored value (128 for an object that never had one)", .lastError = detail::kUnchanged},
    {CATALOG_CODE(EXP_INDEO_SATURATION), .text = "GetIndeoSaturation(", .textId = 7010,
     .does = "the Indeo saturation, 0 to 256 (128 neutral): read from the codec while an Indeo codec is in "
             "the graph, else the stored value (128 for an object that never had one)", .lastError = detail::kUnchanged},
    {CATALOG_CODE(EXP_DIVX_CONTRAST), .text = "GetDivxContrast(", .textId = 7011,
     .does = "the DivX contrast, 0 to 256 (128 neutral): read from the decoder while a DivX decoder is in "
             "the graph, else the stored value (0 for an object that never had one)", .lastError = detail::kUnchanged},
    {CATALOG_CODE(EXP_DIVX_BRIGHTNESS), .text = "GetDivxBrightness(", .textId = 7012,
     .does = "the DivX brightness, 0 to 256 (128 neutral): read from the decoder while a DivX decoder is in "
             "the graph, else the stored value (0 for an object that never had one)", .lastError = detail::kUnchanged},
    {CATALOG_CODE(EXP_DIVX_SATURATION), .text = "GetDivxSaturation(", .textId = 7013,
     .does = "the DivX saturation, 0 to 256 (128 neutral): read from the decoder while a DivX decoder is in "
             "the graph, else the stored value (0 for an object that never had one)", .lastError = detail::kUnchanged},
    {CATALOG_CODE(EXP_INDIO_KEY), .text = "GetIndioKey$(", .textId = 7014,
     .does = "the key text: read from the decoder while one that takes a key text is in the graph, else "
             "the stored text", .lastError = detail::kUnchanged,
     .value = ValueKind::Text},
    {CATALOG_CODE(EXP_VOLUME), .text = "GetVolume(", .textId = 7015,
     .does = "the volume on the scale of \"Set Volume to %0\" (100 full), read from the sound first; the "
             "stored value when there is no sound to read", .lastError = detail::kUnchanged},
    {CATALOG_CODE(EXP_FRAME_RATE), .text = "GetVideoRate(", .textId = 7016,
     .does = "frames a second, as of the last start of playback; 0.0 before", .lastError = detail::kUnchanged,
     .value = ValueKind::Float},
};

// Stops the build when a condition is added to only one of the enum and the table, when entries
// are out of order, or when one lacks its text or description.
static_assert(CodesArePositions(kConditions, CND_COUNT));
// Swapping ACT_SET_X and ACT_SET_Y in the enum alone fails here, since the entry at 33 would then
// carry code 34. Swapping them in both places passes, although both codes have changed their
// meaning: the check proves agreement, not that the numbers are the old ones.
static_assert(CodesArePositions(kActions, ACT_COUNT));
// The count is passed apart from the table so that a missing last entry is noticed too: with 16
// entries every code would still match its position, but 16 is not EXP_COUNT.
static_assert(CodesArePositions(kExpressions, EXP_COUNT));

}  // namespace catalog::video
