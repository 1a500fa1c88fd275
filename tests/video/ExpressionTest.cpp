// The video object's expressions, called through the expression table of the loaded Flickbox.mfx:
// their values, the float and text flags, and the refresh from the graph and the decoders.
#include <windows.h>
#include <dshow.h>

#include <gtest/gtest.h>

#include <cstring>

#include "VideoObjectFixture.h"
#include "codecs/IndeoControls.h"
#include "engine/Playback.h"
#include "catalog/VideoRoutines.h"

using namespace eventtest;
using enginetest::ScriptedCodecFilter;
using enginetest::ScriptedGraph;

namespace {

using namespace catalog::video;



// Adds to the shared fixture a way to choose which decoder interfaces a codec answers, and a look
// at the flags that mark the type of an answer.
class Expressions : public VideoObjectTest {
protected:
    // The tests add the decoder before OpenScripted, so that it is there when the graph is opened,
    // and keep the pointer to change what it reports afterwards. That separates values read at the
    // open from values read by the expression.
    ScriptedCodecFilter* Decoder(bool indeo, bool keyText, bool divx) {
        ScriptedCodecFilter* filter = AddCodec();
        filter->answersIndeo = indeo;
        filter->answersKeyText = keyText;
        filter->answersDivx = divx;
        return filter;
    }
    int16_t Flags() { return rd().header.flags; }
};

TEST_F(Expressions, WithoutWindowThePositionAndLengthsAnswerTheirFixedValues) {
    // These stored values would give 50 frames and 2 seconds, so the fixed answers below can only
    // come from the missing window. The time differs from the others in answering 0 instead of -1.
    rd().rvidTotalFrames = 50;
    rd().rvidTotalTime = 2000;
    rd().rvidPlayState = PLAY_STATE_PLAYING;
    RemoveWindow();
    EXPECT_EQ(Expression(EXP_FRAME), -1);
    EXPECT_EQ(Expression(EXP_TOTAL_FRAMES), -1);
    EXPECT_EQ(FloatExpression(EXP_TIME), 0.0f);
    EXPECT_EQ(Expression(EXP_TOTAL_TIME), -1);
}

// With no decoder the two codec families differ: the Indeo settings answer 128, which is a stored
// 0 on the user scale, while the DivX settings answer a bare 0.
TEST_F(Expressions, IntegerExpressionsOfAFreshRecordWithoutMedia) {
    const struct {
        ExpressionCode code;
        LRESULT expected;
    } cases[] = {
        {EXP_WIDTH, OBJECT_WIDTH}, {EXP_HEIGHT, OBJECT_HEIGHT}, {EXP_LAST_ERROR, 0}, {EXP_INDEO_KEY, 0},
        {EXP_INDEO_CONTRAST, 128}, {EXP_INDEO_BRIGHTNESS, 128}, {EXP_INDEO_SATURATION, 128}, {EXP_DIVX_CONTRAST, 0},
        {EXP_DIVX_BRIGHTNESS, 0}, {EXP_DIVX_SATURATION, 0}, {EXP_VOLUME, 0}, {EXP_TOTAL_FRAMES, 0}, {EXP_TOTAL_TIME, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Expression(c.code), c.expected);
        // An integer answer leaves both type flags clear. The frame rate is a float answer, so it
        // is checked apart, after the loop.
        EXPECT_EQ(Flags() & (OBJECT_FLAG_FLOAT_ANSWER | OBJECT_FLAG_TEXT_ANSWER), 0);
    }
    EXPECT_EQ(FloatExpression(EXP_FRAME_RATE), 0.0f);
}

TEST_F(Expressions, SizesAndTheLastErrorDoNotNeedTheWindow) {
    RemoveWindow();
    rd().header.width = 333;
    rd().header.height = 222;
    EXPECT_EQ(Expression(EXP_WIDTH), 333);
    EXPECT_EQ(Expression(EXP_HEIGHT), 222);
    // The error is a 16-bit field. Widened without its sign, -1 would come out as 65535 and -32768
    // as 32768.
    for (int16_t error : {int16_t(-1), int16_t(8), int16_t(-32768)}) {
        rd().rvidLastError = error;
        EXPECT_EQ(Expression(EXP_LAST_ERROR), LRESULT(error)) << "sign-extended";
    }
    // The window is still gone, so the size action fails and replaces the -32768 left by the loop
    // with -1.
    Action(ACT_SET_WIDTH, 10);
    EXPECT_EQ(Expression(EXP_LAST_ERROR), -1) << "right after a size action that found no window";
}

TEST_F(Expressions, LengthsInFramesAndWholeSeconds) {
    rd().rvidTotalFrames = 1499;
    // The stored length is in milliseconds and the seconds are cut, not rounded: 59999 / 1000
    // gives 59.
    rd().rvidTotalTime = 59999;
    EXPECT_EQ(Expression(EXP_TOTAL_FRAMES), 1499);
    EXPECT_EQ(Expression(EXP_TOTAL_TIME), 59);
}

TEST_F(Expressions, FrameAndTimeReadTheGraph) {
    ScriptedGraph* graph = OpenScripted();
    graph->currentFrame = 37;
    graph->stopFrame = 60;
    graph->currentSeconds = 1.5;
    rd().rvidPlayState = PLAY_STATE_PLAYING;
    // An arbitrary non-zero error, so that an expression which resets or sets the field is
    // noticed.
    rd().rvidLastError = 5;

    EXPECT_EQ(Expression(EXP_FRAME), 37);
    EXPECT_EQ(rd().rvidTotalFrames, 60) << "refreshed by the read in frames";
    EXPECT_EQ(FloatExpression(EXP_TIME), 1.5f);
    EXPECT_EQ(rd().rvidLastError, 5) << "no expression changes the last error";

    // The graph still stands at 1.5 s, but a cued clip reports 0 without asking it. The call log
    // is cleared first, because the read above has already been counted.
    rd().rvidPlayState = PLAY_STATE_CUED;
    graph->calls.Clear();
    EXPECT_EQ(FloatExpression(EXP_TIME), 0.0f);
    EXPECT_EQ(graph->calls.Count("get_CurrentPosition"), 0);
    EXPECT_EQ(Expression(EXP_FRAME), 37) << "the frame does not look at the play state";
}

// The two failures answer differently: a refused frame position gives -1, and a refused time gives
// -0.001, which is minus one millisecond expressed in seconds.
TEST_F(Expressions, FailedPositionReadsGiveMinusOneAndMinusAThousandth) {
    ScriptedGraph* graph = OpenScripted();
    graph->acceptsFrames = false;
    rd().rvidPlayState = PLAY_STATE_PLAYING;
    EXPECT_EQ(Expression(EXP_FRAME), -1);
    graph->results["SetTimeFormat"] = E_FAIL;
    EXPECT_FLOAT_EQ(FloatExpression(EXP_TIME), -0.001f);
}

TEST_F(Expressions, TimeOfARealClipAfterGotoBeginningIsZero) {
    ASSERT_EQ(OpenClip("video_only_320x240.avi"), S_OK);
    rd().pMC->Pause();
    // The play state is set by hand because the graph was paused directly, not through an action.
    // In the cued state the time would answer 0 whatever the position.
    rd().rvidPlayState = PLAY_STATE_PAUSED;
    ASSERT_EQ(SeekMedia(rd(), TIME_FORMAT_MEDIA_TIME, 1.5), 0);
    EXPECT_NEAR(FloatExpression(EXP_TIME), 1.5f, 0.001f);
    Action(ACT_GOTO_START);
    EXPECT_EQ(FloatExpression(EXP_TIME), 0.0f);
    rd().pMC->Stop();
}

TEST_F(Expressions, VideoRateIsTheRateOfTheLastStart) {
    ASSERT_EQ(OpenClip("video_only_320x240.avi"), S_OK);
    Action(ACT_PLAY);
    Action(ACT_PAUSE);
    // Play stores the rate, and the pause leaves it in the record for the expression to read.
    EXPECT_NEAR(FloatExpression(EXP_FRAME_RATE), 25.0f, 0.01f);
    rd().pMC->Stop();
    // Overwriting the record shows that the expression answers from it and does not ask the graph
    // again. The stored double is narrowed to float, so the comparison with 29.97f can be exact.
    rd().rvidFrameRate = 29.97;
    EXPECT_EQ(FloatExpression(EXP_FRAME_RATE), 29.97f) << "single precision of the stored rate";
}

TEST_F(Expressions, VolumeIsReadBackFromTheAudioInterface) {
    ScriptedGraph* graph = OpenScripted();
    const struct {
        long audio;
        LRESULT volume;
    } cases[] = {{-950, 90}, {0, 100}, {-10000, 0}, {-5000, 50}, {-1, 99}};
    for (const auto& c : cases) {
        graph->volume = c.audio;
        EXPECT_EQ(Expression(EXP_VOLUME), c.volume) << c.audio;
        // Reading also refreshes the record, so the stored volume follows the audio interface.
        EXPECT_EQ(rd().rvidVolume, c.volume);
    }
}

TEST_F(Expressions, AVolumeTheAudioInterfaceRefusesToReadKeepsTheStoredValue) {
    ScriptedGraph* graph = OpenScripted();
    Action(ACT_SET_VOLUME, 42);
    // The refusal is scripted after the action, so 42 is already in the record and is what the
    // expression falls back to.
    graph->results["get_Volume"] = E_NOTIMPL;
    EXPECT_EQ(Expression(EXP_VOLUME), 42);
}

// Wine renders sound into its null device here: the volume goes to the real renderer and back.
TEST_F(Expressions, VolumeSetAndReadOnARealClip) {
    ASSERT_EQ(OpenClip("audio_only_1s.wav"), S_OK);
    ASSERT_NE(rd().pBA, nullptr);
    Action(ACT_SET_VOLUME, 30);
    EXPECT_EQ(Expression(EXP_VOLUME), 30);
}

TEST_F(Expressions, IndeoValuesAreRefreshedFromTheDecoderOnTheUserScale) {
    ScriptedCodecFilter* decoder = Decoder(true, false, false);
    decoder->frameReadWords[INDEO_FRAME_CONTRAST] = static_cast<uint32_t>(-20);
    decoder->frameReadWords[INDEO_FRAME_BRIGHTNESS] = 10;
    decoder->frameReadWords[INDEO_FRAME_SATURATION] = 0;
    decoder->sequenceReadWords[INDEO_SEQUENCE_KEY] = 5150;
    OpenScripted();
    // Changed after the open, so an expression that merely repeated the values taken then would
    // answer 108 (-20 + 128) and key 5150. The read must give 72 + 128 = 200 and 6160; the key has
    // no offset.
    decoder->frameReadWords[INDEO_FRAME_CONTRAST] = 72;
    decoder->sequenceReadWords[INDEO_SEQUENCE_KEY] = 6160;

    EXPECT_EQ(Expression(EXP_INDEO_CONTRAST), 200);
    EXPECT_EQ(Expression(EXP_INDEO_BRIGHTNESS), 138);
    EXPECT_EQ(Expression(EXP_INDEO_SATURATION), 128);
    EXPECT_EQ(Expression(EXP_INDEO_KEY), 6160);
    // The record keeps the decoder's own value. The 128 is added when answering, so storing 200
    // here would shift the next answer twice.
    EXPECT_EQ(rd().rvidIndeoContrast, 72);
}

TEST_F(Expressions, AnIndeoDecoderThatRefusesTheReadLeavesTheStoredValues) {
    ScriptedCodecFilter* decoder = Decoder(true, false, false);
    OpenScripted();
    Action(ACT_INDEO_CONTRAST, 200);
    // The action stored 200 - 128 = 72. With the read refused, that value is put back on the user
    // scale.
    decoder->results["ReadFrameOptions"] = E_FAIL;
    EXPECT_EQ(Expression(EXP_INDEO_CONTRAST), 200);
}

TEST_F(Expressions, DivxValuesComeFromTheDecoderNotFromTheLastAction) {
    ScriptedCodecFilter* decoder = Decoder(false, false, true);
    decoder->divxValues[2] = 10;   // brightness
    decoder->divxValues[3] = 0;    // contrast
    decoder->divxValues[4] = -20;  // saturation
    OpenScripted();
    Action(ACT_DIVX_CONTRAST, 200);
    // The action does reach the record, but the scripted decoder still reports contrast 0, and the
    // expression answers 0 + 128 = 128 from it.
    EXPECT_EQ(rd().rvidDivxContrast, 72);
    EXPECT_EQ(Expression(EXP_DIVX_CONTRAST), 128);
    EXPECT_EQ(Expression(EXP_DIVX_BRIGHTNESS), 138);
    EXPECT_EQ(Expression(EXP_DIVX_SATURATION), 108);
}

TEST_F(Expressions, KeyTextIsATextAnswerInsideTheRecord) {
    Action(ACT_INDIO_KEY, reinterpret_cast<LPARAM>("STORED KEY"));
    // Cleared after the action, so the text flag found below was set by the expression itself.
    rd().header.flags = 0;
    LRESULT answer = Expression(EXP_INDIO_KEY);
    // The answer is the address of the record's own buffer, not a copy. The caller must not free
    // it, and a later change of the key shows through it.
    EXPECT_EQ(answer, reinterpret_cast<LRESULT>(rd().rvidIndioKey));
    EXPECT_EQ(Flags() & OBJECT_FLAG_TEXT_ANSWER, OBJECT_FLAG_TEXT_ANSWER);
    EXPECT_EQ(Flags() & OBJECT_FLAG_FLOAT_ANSWER, 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(answer), "STORED KEY");
}

TEST_F(Expressions, KeyTextIsReadFromTheKeyTextInterface) {
    ScriptedCodecFilter* decoder = Decoder(false, true, false);
    OpenScripted();
    decoder->keyToReport = "FROM DECODER";
    EXPECT_STREQ(reinterpret_cast<const char*>(Expression(EXP_INDIO_KEY)), "FROM DECODER");
    // The record held "FROM DECODER" from the read before. Getting the placeholder shows that an
    // old key does not survive a read that writes nothing.
    decoder->keyToReport.reset();
    EXPECT_STREQ(reinterpret_cast<const char*>(Expression(EXP_INDIO_KEY)), INDIO_KEY_PLACEHOLDER)
        << "an interface that writes nothing leaves the placeholder";
}

// A decoder's value near the 32-bit limits: the user scale wraps as 32-bit arithmetic does, the
// same for every setting, Indeo and DivX alike.
TEST_F(Expressions, DecoderValuesAtThe32BitLimitsWrapOntoTheUserScale) {
    // Each answer is the decoder value plus 128, kept to 32 bits: INT32_MAX - 127 becomes
    // INT32_MAX + 1 and wraps to INT32_MIN. Values below the scale are not clamped, so -129
    // answers -1. Signed overflow is undefined in C++, so the sum needs unsigned arithmetic to
    // give these results dependably.
    const struct {
        int32_t decoder;
        LRESULT user;
    } cases[] = {
        {INT32_MAX, INT32_MIN + 127}, {INT32_MAX - 127, INT32_MIN}, {INT32_MAX - 128, INT32_MAX},
        {INT32_MIN, INT32_MIN + 128}, {-128, 0},                     {-129, -1},
    };
    // One filter answers both the Indeo and the DivX interface, so each value can be tried on both
    // within the same open graph.
    ScriptedCodecFilter* decoder = Decoder(true, false, true);
    OpenScripted();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decoder);
        decoder->divxValues[2] = decoder->divxValues[3] = decoder->divxValues[4] = c.decoder;
        EXPECT_EQ(Expression(EXP_DIVX_BRIGHTNESS), c.user);
        EXPECT_EQ(Expression(EXP_DIVX_CONTRAST), c.user);
        EXPECT_EQ(Expression(EXP_DIVX_SATURATION), c.user);
        decoder->frameReadWords[INDEO_FRAME_CONTRAST] = static_cast<uint32_t>(c.decoder);
        EXPECT_EQ(Expression(EXP_INDEO_CONTRAST), c.user);
    }
}

}  // namespace
