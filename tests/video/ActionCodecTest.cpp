// The video object's decoder actions, called through the action table of the loaded Flickbox.mfx,
// on a scripted graph whose decoder filter exposes the Indeo, key-text and DivX interfaces.
#include <windows.h>
#include <dshow.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "VideoObjectFixture.h"
#include "codecs/IndeoControls.h"
#include "catalog/VideoRoutines.h"

using namespace eventtest;
using enginetest::ScriptedCodecFilter;
using enginetest::ScriptedGraph;

namespace {

using namespace catalog::video;


// Put into rvidLastError before an action: one that runs through resets it to 0, one that returns
// early leaves 77, so the two outcomes can be told apart.
constexpr int16_t UNTOUCHED_ERROR = 77;

// Joins the scripted decoder to the object under test. A test opens the graph, sets the play state
// straight in the record, runs an action, then compares three places: the record, the words the
// filter logged and the order of the graph calls.
class CodecActions : public VideoObjectTest {
protected:
    // The three interface answers are set before the graph is opened, because the record's codec
    // flags are already expected right after OpenScripted. The log is emptied last, so what a test
    // later finds in it comes from its own actions.
    ScriptedGraph* OpenWithDecoder() {
        ScriptedCodecFilter* filter = AddCodec();
        filter->answersIndeo = true;
        filter->answersKeyText = true;
        filter->answersDivx = true;
        ScriptedGraph* graph = OpenScripted();
        EXPECT_EQ(rd().rvidIsIndeo, 1);
        EXPECT_EQ(rd().rvidIsIndio, 1);
        EXPECT_EQ(rd().rvidIsDivx, 1);
        filter->writes.clear();
        return graph;
    }
    // Relies on AddCodec giving back the same filter on repeated calls: LastWrite takes both ends
    // of its loop from separate calls.
    ScriptedCodecFilter& Decoder() { return *AddCodec(); }
    // Searches from the newest entry back, so a repeated action is judged by its own write. The
    // result refers into the filter's log and must be read before that log changes; the static
    // empty vector gives the failure path something that outlives the call.
    const std::vector<uint32_t>& LastWrite(const char* method) {
        static const std::vector<uint32_t> none;
        for (auto it = Decoder().writes.rbegin(); it != Decoder().writes.rend(); ++it) {
            if (it->method == method) return it->words;
        }
        ADD_FAILURE() << "no " << method;
        return none;
    }
};

// Ties an action to the record field it sets and to the index of the word that carries the same
// value in the frame block.
struct PictureCase {
    ActionCode code;
    int32_t VideoRunData::*field;
    std::size_t word;
};

TEST_F(CodecActions, IndeoPictureSettingsGoFromUserToCodecScaleWithoutClampingWhilePlaying) {
    ScriptedGraph* graph = OpenWithDecoder();
    rd().rvidPlayState = PLAY_STATE_PLAYING;
    const PictureCase settings[] = {
        {ACT_INDEO_CONTRAST, &VideoRunData::rvidIndeoContrast, INDEO_FRAME_CONTRAST},
        {ACT_INDEO_BRIGHTNESS, &VideoRunData::rvidIndeoBrightness, INDEO_FRAME_BRIGHTNESS},
        {ACT_INDEO_SATURATION, &VideoRunData::rvidIndeoSaturation, INDEO_FRAME_SATURATION},
    };
    // The codec value is the user value minus 128, with no limit at either end: 300 gives 172 and
    // -1 gives -129. INT32_MIN minus 128 wraps round in 32 bits to 2147483520, which is INT32_MAX
    // - 127.
    const struct {
        LPARAM user;
        int32_t codec;
    } values[] = {{128, 0},  {0, -128}, {300, 172}, {256, 128}, {-1, -129}, {LPARAM(INT32_MIN), INT32_MAX - 127},
                  {LPARAM(INT32_MAX), INT32_MAX - 128}};
    for (const PictureCase& s : settings) {
        for (const auto& v : values) {
            SCOPED_TRACE(testing::Message() << "action " << s.code << " with " << v.user);
            // Emptied for each value, so the check for transport calls below covers this one
            // action.
            graph->calls.Clear();
            rd().rvidLastError = UNTOUCHED_ERROR;
            int redraws = Redraws();
            Action(s.code, v.user);
            EXPECT_EQ(rd().*s.field, v.codec);
            const std::vector<uint32_t>& block = LastWrite("WriteFrameOptions");
            ASSERT_EQ(block.size(), INDEO_FRAME_WORDS);
            // The block holds unsigned words, so a negative setting such as -128 is stored as
            // 0xFFFFFF80 and has to be cast back before comparing.
            EXPECT_EQ(static_cast<int32_t>(block[s.word]), v.codec);
            EXPECT_EQ(block[INDEO_WORD_OPERATION], INDEO_OPERATION_FRAME);
            EXPECT_EQ(block[INDEO_WORD_MASK], INDEO_MASK_PICTURE);
            EXPECT_EQ(rd().rvidLastError, 0);
            EXPECT_EQ(Redraws() - redraws, 1);
            EXPECT_TRUE(graph->calls.Only({"Run", "Pause", "Stop", "StopWhenReady"}).empty())
                << "the picture is written while the video plays on";
        }
    }
}

// Unlike the picture settings, the colour is passed on unshifted, and the graph is halted for the
// write.
TEST_F(CodecActions, IndeoFillColourStopsAPausedGraphAroundTheWrite) {
    ScriptedGraph* graph = OpenWithDecoder();
    rd().rvidPlayState = PLAY_STATE_PAUSED;
    graph->calls.Clear();
    Action(ACT_INDEO_FILL_COLOR, 0x00102030);
    EXPECT_EQ(rd().rvidTransFill, 0x00102030);
    const std::vector<uint32_t>& block = LastWrite("WriteFrameOptions");
    ASSERT_EQ(block.size(), INDEO_FRAME_WORDS);
    EXPECT_EQ(block[INDEO_FRAME_FILL_COLOR], 0x00102030u);
    EXPECT_EQ(block[INDEO_WORD_MASK], INDEO_MASK_FILL_COLOR);
    // The closing Pause brings the graph back to the state it was in before the action.
    EXPECT_EQ(graph->calls.Only({"Run", "Pause", "Stop", "StopWhenReady", "WriteFrameOptions"}),
              (std::vector<std::string>{"Pause", "StopWhenReady", "Stop", "WriteFrameOptions", "Pause"}));
    EXPECT_EQ(rd().rvidLastError, 0);
    EXPECT_EQ(rd().header.redisplayRequest, 1);
}

TEST_F(CodecActions, IndeoAltLineTogglesAndIsWrittenWithTheKeyWhileTheGraphIsStopped) {
    ScriptedGraph* graph = OpenWithDecoder();
    rd().rvidPlayState = PLAY_STATE_PLAYING;
    // Set directly in the record, without the key action, to show that the toggle sends the stored
    // key along with its own word.
    rd().rvidIndeoKey = 4321;
    graph->calls.Clear();
    Action(ACT_INDEO_ALT_LINE);
    EXPECT_EQ(rd().rvidAltLine, 1);
    const std::vector<uint32_t>& block = LastWrite("WriteSequenceOptions");
    ASSERT_EQ(block.size(), INDEO_SEQUENCE_WORDS);
    EXPECT_EQ(block[INDEO_SEQUENCE_ALT_LINE], 1u);
    EXPECT_EQ(block[INDEO_SEQUENCE_KEY], 4321u);
    EXPECT_EQ(block[INDEO_SEQUENCE_WRITE_ONE], 1u);
    EXPECT_EQ(block[INDEO_WORD_OPERATION], INDEO_OPERATION_SEQUENCE_WRITE);
    // A playing graph is stopped for the write and run again afterwards, where the paused one
    // above went back to Pause.
    EXPECT_EQ(graph->calls.Only({"Run", "Pause", "Stop", "WriteSequenceOptions"}),
              (std::vector<std::string>{"Stop", "WriteSequenceOptions", "Run"}));

    Action(ACT_INDEO_ALT_LINE);
    EXPECT_EQ(rd().rvidAltLine, 0);
    EXPECT_EQ(LastWrite("WriteSequenceOptions")[INDEO_SEQUENCE_ALT_LINE], 0u);
}

TEST_F(CodecActions, IndeoKeyIsStoredAndWritten) {
    OpenWithDecoder();
    rd().rvidLastError = UNTOUCHED_ERROR;
    Action(ACT_INDEO_KEY, 987654);
    EXPECT_EQ(rd().rvidIndeoKey, 987654);
    EXPECT_EQ(LastWrite("WriteSequenceOptions")[INDEO_SEQUENCE_KEY], 987654u);
    EXPECT_EQ(rd().rvidLastError, 0);
    EXPECT_EQ(Redraws(), 1);
}

// Each round removes one condition and keeps the other: first the flags are cleared with the
// window present, then the flags are restored and the window goes. The window comes last because
// nothing here puts it back.
TEST_F(CodecActions, IndeoAndDivxActionsDoNothingWithoutTheirCodecOrWindow) {
    OpenWithDecoder();
    for (bool withWindow : {true, false}) {
        SCOPED_TRACE(withWindow ? "codec flags clear" : "no window");
        if (withWindow) {
            rd().rvidIsIndeo = 0;
            rd().rvidIsDivx = 0;
        } else {
            rd().rvidIsIndeo = 1;
            rd().rvidIsDivx = 1;
            RemoveWindow();
        }
        rd().rvidLastError = UNTOUCHED_ERROR;
        // Copied after the flags, the window and the error value are set up, so a difference found
        // later can come only from the actions.
        std::vector<uint8_t> before(object->record, object->record + object->recordSize);
        for (ActionCode code : {ACT_INDEO_FILL_COLOR, ACT_INDEO_ALT_LINE, ACT_INDEO_CONTRAST, ACT_INDEO_BRIGHTNESS, ACT_INDEO_SATURATION,
                         ACT_INDEO_KEY, ACT_DIVX_CONTRAST, ACT_DIVX_BRIGHTNESS, ACT_DIVX_SATURATION}) {
            Action(code, 200);
        }
        EXPECT_EQ(std::memcmp(before.data(), object->record, before.size()), 0);
        EXPECT_TRUE(Decoder().writes.empty());
        EXPECT_EQ(Redraws(), 0);
    }
}

// The same shift by 128 as for Indeo, so 200 becomes 72, but the value stops at the record: the
// codec's settings are not even read.
TEST_F(CodecActions, DivxSettingsAreRecordedOnTheCodecScaleAndNotSent) {
    ScriptedGraph* graph = OpenWithDecoder();
    const struct {
        ActionCode code;
        int32_t VideoRunData::*field;
    } settings[] = {{ACT_DIVX_CONTRAST, &VideoRunData::rvidDivxContrast},
                    {ACT_DIVX_BRIGHTNESS, &VideoRunData::rvidDivxBrightness},
                    {ACT_DIVX_SATURATION, &VideoRunData::rvidDivxSaturation}};
    for (const auto& s : settings) {
        SCOPED_TRACE(s.code);
        graph->calls.Clear();
        rd().rvidLastError = UNTOUCHED_ERROR;
        Action(s.code, 200);
        EXPECT_EQ(rd().*s.field, 72);
        Action(s.code, 0);
        EXPECT_EQ(rd().*s.field, -128);
        Action(s.code, INT32_MIN);  // wraps as the 32-bit arithmetic does
        EXPECT_EQ(rd().*s.field, INT32_MAX - 127);
        Action(s.code, INT32_MAX);
        EXPECT_EQ(rd().*s.field, INT32_MAX - 128);
        EXPECT_EQ(rd().rvidLastError, 0);
        EXPECT_EQ(graph->calls.Count("ReadSettings"), 0);
    }
    // Three settings with four actions each; a redraw is counted for every action, even with
    // nothing sent to the codec.
    EXPECT_EQ(Redraws(), 12);
}

TEST_F(CodecActions, IndioKeyIsCutTo19CharactersAndSentToTheKeyTextInterface) {
    ScriptedGraph* graph = OpenWithDecoder();
    rd().rvidPlayState = PLAY_STATE_PLAYING;
    graph->calls.Clear();
    Action(ACT_INDIO_KEY, reinterpret_cast<LPARAM>("OPEN SESAME"));
    EXPECT_STREQ(rd().rvidIndioKey, "OPEN SESAME");
    ASSERT_EQ(Decoder().keysSet.size(), 1u);
    EXPECT_EQ(Decoder().keysSet[0], "OPEN SESAME");
    EXPECT_EQ(graph->calls.Only({"Run", "Pause", "SetKeyText"}),
              (std::vector<std::string>{"Pause", "SetKeyText", "Run"}));

    // Of the 26 letters the first 19, A to S, remain, and the codec receives the same shortened
    // text as the record.
    Action(ACT_INDIO_KEY, reinterpret_cast<LPARAM>("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    EXPECT_STREQ(rd().rvidIndioKey, "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(Decoder().keysSet.back(), "ABCDEFGHIJKLMNOPQRS");

    // A null text leaves the stored key alone and sends nothing, so the count stays at the two
    // keys set before.
    Action(ACT_INDIO_KEY, 0);
    EXPECT_STREQ(rd().rvidIndioKey, "ABCDEFGHIJKLMNOPQRS") << "a missing text changes nothing";
    EXPECT_EQ(Decoder().keysSet.size(), 2u);
}

// No decoder is opened here, yet the key is kept: unlike the Indeo and DivX actions, this one
// needs the window but not its codec.
TEST_F(CodecActions, IndioKeyIsStoredWithoutKeyTextInterfaceButNotWithoutWindow) {
    Action(ACT_INDIO_KEY, reinterpret_cast<LPARAM>("KEPT"));
    EXPECT_STREQ(rd().rvidIndioKey, "KEPT");
    RemoveWindow();
    Action(ACT_INDIO_KEY, reinterpret_cast<LPARAM>("LOST"));
    EXPECT_STREQ(rd().rvidIndioKey, "KEPT");
}

}  // namespace
