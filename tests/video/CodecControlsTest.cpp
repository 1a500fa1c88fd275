// The Indeo and DivX controls against scripted decoder filters in a scripted graph: the words each
// operation writes, the graph control around the writes, and refusing decoders.
#include <windows.h>
#include <dshow.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ScriptedGraphFixture.h"
#include "codecs/DivxControls.h"
#include "codecs/IndeoControls.h"

using namespace enginetest;

namespace {

using Strings = std::vector<std::string>;

// Runs the Indeo and DivX operations against one scripted decoder and compares the words and graph
// calls they leave in its logs. A test typically calls OpenWith, puts values into the record,
// calls an operation, then looks at codec->writes, codec->reads or Calls(). Refusals are scripted
// on the same decoder: an entry in codec->results gives the named method its failing answer. The
// option blocks IndeoFrameOptions and IndeoSequenceOptions are shared by the operations, so the
// header test fills them with a pattern before it opens.
class CodecTest : public ScriptedGraphFixture {
protected:
    // Opens a graph holding one decoder that answers the asked interfaces, then detects codecs.
    void OpenWith(bool indeo, bool keyText, bool divx) {
        // The decoder is added before the graph is opened, so that DetectCodecs can find it there.
        codec = AddCodec(indeo, keyText, divx);
        // The scripted words differ from what a write must send: a read gives 9 for
        // INDEO_SEQUENCE_WRITE_ONE where a write sends 1. 0xAAAA and 0xBBBB are easy to recognise
        // when a write carries them back.
        codec->sequenceReadWords = {{INDEO_SEQUENCE_KEY, 4711}, {INDEO_SEQUENCE_ALT_LINE, 1},
                                    {INDEO_SEQUENCE_KEPT_1, 0xAAAA}, {INDEO_SEQUENCE_KEPT_2, 0xBBBB},
                                    {INDEO_SEQUENCE_WRITE_ONE, 9}};
        // The block holds unsigned words, so a negative setting travels as its two's complement:
        // -12 goes in as 0xFFFFFFF4 and must reach the record as -12 again.
        codec->frameReadWords = {{INDEO_FRAME_BRIGHTNESS, static_cast<uint32_t>(-12)},
                                 {INDEO_FRAME_SATURATION, 34},
                                 {INDEO_FRAME_CONTRAST, static_cast<uint32_t>(-56)}};
        ASSERT_EQ(OpenScripted(), S_OK);
        DetectCodecs(record());
        // Opening and detecting leave calls and reads of their own. With both logs emptied, a test
        // sees just what its own operations do.
        graph->calls.Clear();
        codec->reads.clear();
    }
    // Option reads are not among these names, so one made inside a write operation would not show
    // in the expected lists. Tests that must prove there was no call at all look at
    // graph->calls.entries instead.
    Strings Calls() const {
        return graph->calls.Only({"Run", "Pause", "Stop", "StopWhenReady", "WriteSequenceOptions",
                                  "WriteFrameOptions", "SetKeyText", "GetKeyText"});
    }
    ScriptedCodecFilter* codec = nullptr;
};

void ExpectHeader(const std::vector<uint32_t>& block, uint32_t size, uint32_t operation, uint32_t mask) {
    // The size is in bytes, the block in 32-bit words: 44 gives 11 words, 124 gives 31. ASSERT_EQ
    // leaves the helper on a mismatch, so the header words are not indexed in a block that is too
    // short.
    ASSERT_EQ(block.size(), size / 4);
    EXPECT_EQ(block[INDEO_WORD_SIZE], size);
    EXPECT_EQ(block[INDEO_WORD_FOURCC], 0x30355649u);
    EXPECT_EQ(block[INDEO_WORD_VERSION], 0x10005u);
    EXPECT_EQ(block[INDEO_WORD_OPERATION], operation);
    EXPECT_EQ(block[INDEO_WORD_FOUR], 2u);
    EXPECT_EQ(block[INDEO_WORD_MASK], mask);
}

TEST_F(CodecTest, OpenResetsTheBlockHeaders) {
    // Filling with 0xEE makes an untouched word read 0xEEEEEEEE, which separates the words that
    // opening sets from those it leaves. No decoder is added, so the headers must come from
    // opening alone.
    std::memset(IndeoFrameOptions, 0xEE, sizeof(IndeoFrameOptions));
    std::memset(IndeoSequenceOptions, 0xEE, sizeof(IndeoSequenceOptions));
    ASSERT_EQ(OpenScripted(), S_OK);
    EXPECT_EQ(IndeoFrameOptions[0], 124u);
    EXPECT_EQ(IndeoSequenceOptions[0], 44u);
    for (const uint32_t* block : {static_cast<const uint32_t*>(IndeoFrameOptions),
                                  static_cast<const uint32_t*>(IndeoSequenceOptions)}) {
        EXPECT_EQ(block[1], 0x30355649u);
        EXPECT_EQ(block[2], 0x10005u);
        EXPECT_EQ(block[3], 0xEEEEEEEEu);  // the operation type is each call's own
        EXPECT_EQ(block[4], 2u);
        EXPECT_EQ(block[5], 0u);
    }
}

TEST_F(CodecTest, DetectionFlagsTheDecodersAndReadsTheIndeoValues) {
    // OpenWith is not used here because it empties codec->reads, and the two reads made by
    // detection are what this test examines.
    codec = AddCodec(true, true, true);
    codec->sequenceReadWords = {{INDEO_SEQUENCE_KEY, 4711}, {INDEO_SEQUENCE_ALT_LINE, 1}};
    codec->frameReadWords = {{INDEO_FRAME_BRIGHTNESS, static_cast<uint32_t>(-12)},
                             {INDEO_FRAME_SATURATION, 34},
                             {INDEO_FRAME_CONTRAST, static_cast<uint32_t>(-56)}};
    ASSERT_EQ(OpenScripted(), S_OK);
    DetectCodecs(record());
    VideoRunData& rd = record();
    EXPECT_EQ(rd.rvidIsIndeo, 1);
    EXPECT_EQ(rd.rvidIsIndio, 1);
    EXPECT_EQ(rd.rvidIsDivx, 1);
    EXPECT_EQ(rd.rvidIndeoKey, 4711);
    EXPECT_EQ(rd.rvidAltLine, 1);
    EXPECT_EQ(rd.rvidIndeoBrightness, -12);
    EXPECT_EQ(rd.rvidIndeoSaturation, 34);
    EXPECT_EQ(rd.rvidIndeoContrast, -56);
    ASSERT_EQ(codec->reads.size(), 2u);
    EXPECT_EQ(codec->reads[0].method, "ReadSequenceOptions");
    // Sequence reads carry operation 3 and sequence writes 4, under the same mask. Frame reads and
    // frame writes both carry 2 and are told apart by the method called.
    ExpectHeader(codec->reads[0].words, 44, 3, 0x8000000F);
    EXPECT_EQ(codec->reads[1].method, "ReadFrameOptions");
    ExpectHeader(codec->reads[1].words, 124, 2, 0x800000E0);
}

TEST_F(CodecTest, AFileWithoutDecodersClearsTheFlags) {
    VideoRunData& rd = record();
    // The flags start at 1 so that clearing them is visible. The contrast of 77 must survive:
    // detection without a decoder resets the flags but not the picture values.
    rd.rvidIsIndeo = rd.rvidIsIndio = rd.rvidIsDivx = 1;
    rd.rvidIndeoContrast = 77;
    ASSERT_EQ(OpenScripted(), S_OK);
    DetectCodecs(rd);
    EXPECT_EQ(rd.rvidIsIndeo, 0);
    EXPECT_EQ(rd.rvidIsIndio, 0);
    EXPECT_EQ(rd.rvidIsDivx, 0);
    EXPECT_EQ(rd.rvidIndeoContrast, 77);
}

TEST_F(CodecTest, RefusedReadsLeaveTheFieldsAsTheyWere) {
    OpenWith(true, false, false);
    VideoRunData& rd = record();
    rd.rvidIndeoBrightness = 1;
    rd.rvidIndeoSaturation = 2;
    rd.rvidIndeoContrast = 3;
    rd.rvidIndeoKey = 4;
    rd.rvidAltLine = 0;
    codec->results["ReadFrameOptions"] = E_FAIL;
    // Any HRESULT with the top bit set is a failure, so this value must be handled like E_FAIL.
    codec->results["ReadSequenceOptions"] = static_cast<HRESULT>(0x80000001);
    ReadIndeoPicture(rd);
    ReadIndeoSequence(rd);
    EXPECT_EQ(rd.rvidIndeoBrightness, 1);
    EXPECT_EQ(rd.rvidIndeoSaturation, 2);
    EXPECT_EQ(rd.rvidIndeoContrast, 3);
    EXPECT_EQ(rd.rvidIndeoKey, 4);
    EXPECT_EQ(rd.rvidAltLine, 0);
}

// Graph calls around a write, for each play state.
struct RestoreCase {
    const char* name;
    int32_t playState;
    Strings sequence;   // WriteIndeoSequence
    Strings fillColor;  // WriteIndeoFillColor
    Strings key;        // WriteIndioKey
};

class RestoreTable : public CodecTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreTable, WritesStopOrPauseAndRestoreThePlayState) {
    const RestoreCase& c = GetParam();
    // Both interfaces are needed: the sequence, fill colour and picture writes go through the
    // Indeo options, the key write through the key text, whose flag detection sets.
    OpenWith(true, true, false);
    VideoRunData& rd = record();
    // The play state is put straight into the record; the operations choose their calls from this
    // field. They must leave it alone, or the later writes of the same case would follow another
    // row of the table.
    rd.rvidPlayState = c.playState;

    WriteIndeoSequence(rd);
    EXPECT_EQ(Calls(), c.sequence);
    graph->calls.Clear();
    WriteIndeoFillColor(rd);
    EXPECT_EQ(Calls(), c.fillColor);
    graph->calls.Clear();
    WriteIndioKey(rd);
    EXPECT_EQ(Calls(), c.key);
    graph->calls.Clear();
    WriteIndeoPicture(rd);
    EXPECT_EQ(Calls(), Strings{"WriteFrameOptions"});  // the graph plays on
    EXPECT_EQ(rd.rvidPlayState, c.playState);

    // A refusing decoder changes nothing in the graph control.
    graph->calls.Clear();
    // The restoring calls do not depend on the write's result: in the Playing case the list is
    // still Stop, WriteSequenceOptions, Run.
    codec->results["WriteSequenceOptions"] = E_FAIL;
    WriteIndeoSequence(rd);
    EXPECT_EQ(Calls(), c.sequence);
}

// Sequence writes stop a graph that is not already stopped, fill colour writes pause it and wait
// before stopping, and key writes only pause. Afterwards a paused graph gets Pause and a playing
// one Run. Stopped and cued objects get no restoring call, so a key write on them ends with
// SetKeyText.
INSTANTIATE_TEST_SUITE_P(
    PlayStates, RestoreTable,
    ::testing::Values(
        RestoreCase{"Stopped", PLAY_STATE_STOPPED, {"WriteSequenceOptions"}, {"WriteFrameOptions"}, {"Pause", "SetKeyText"}},
        RestoreCase{"Paused", PLAY_STATE_PAUSED,
                    {"Stop", "WriteSequenceOptions", "Pause"},
                    {"Pause", "StopWhenReady", "Stop", "WriteFrameOptions", "Pause"},
                    {"Pause", "SetKeyText", "Pause"}},
        RestoreCase{"Playing", PLAY_STATE_PLAYING,
                    {"Stop", "WriteSequenceOptions", "Run"},
                    {"Pause", "StopWhenReady", "Stop", "WriteFrameOptions", "Run"},
                    {"Pause", "SetKeyText", "Run"}},
        RestoreCase{"Cued", PLAY_STATE_CUED,
                    {"Stop", "WriteSequenceOptions"},
                    {"Pause", "StopWhenReady", "Stop", "WriteFrameOptions"},
                    {"Pause", "SetKeyText"}}),
    [](const ::testing::TestParamInfo<RestoreCase>& info) { return std::string(info.param.name); });

TEST_F(CodecTest, SequenceWriteSendsKeyAltLineAndKeepsTheReadWords) {
    OpenWith(true, false, false);
    VideoRunData& rd = record();
    rd.rvidAltLine = 0;
    rd.rvidIndeoKey = 123456;
    WriteIndeoSequence(rd);
    ASSERT_EQ(codec->writes.size(), 1u);
    const std::vector<uint32_t>& block = codec->writes[0].words;
    ExpectHeader(block, 44, 4, 0x8000000F);
    EXPECT_EQ(block[INDEO_SEQUENCE_KEY], 123456u);
    EXPECT_EQ(block[INDEO_SEQUENCE_WRITE_ONE], 1u);
    EXPECT_EQ(block[INDEO_SEQUENCE_KEPT_1], 0xAAAAu);
    EXPECT_EQ(block[INDEO_SEQUENCE_KEPT_2], 0xBBBBu);
    EXPECT_EQ(block[INDEO_SEQUENCE_ALT_LINE], 0u);
}

TEST_F(CodecTest, PictureAndFillColourWritesSendTheirWordsAndMasks) {
    OpenWith(true, false, false);
    VideoRunData& rd = record();
    // The ends of the signed range and a zero: -128 is sent as 0xFFFFFF80, hence the cast back in
    // the check.
    rd.rvidIndeoBrightness = -128;
    rd.rvidIndeoSaturation = 0;
    rd.rvidIndeoContrast = 127;
    // The three colour bytes FF, 80 and 40 all differ, so swapping red and blue on the way to the
    // decoder would show.
    rd.rvidTransFill = 0x00FF8040;
    WriteIndeoPicture(rd);
    WriteIndeoFillColor(rd);
    ASSERT_EQ(codec->writes.size(), 2u);
    const std::vector<uint32_t>& picture = codec->writes[0].words;
    ExpectHeader(picture, 124, 2, 0x800000E0);
    EXPECT_EQ(static_cast<int32_t>(picture[INDEO_FRAME_BRIGHTNESS]), -128);
    EXPECT_EQ(picture[INDEO_FRAME_SATURATION], 0u);
    EXPECT_EQ(picture[INDEO_FRAME_CONTRAST], 127u);
    const std::vector<uint32_t>& fill = codec->writes[1].words;
    // Both writes use the 124-byte frame block, so each must set its own mask; the fill colour may
    // not go out under the picture's 0x800000E0.
    ExpectHeader(fill, 124, 2, 0x80000200);
    EXPECT_EQ(fill[INDEO_FRAME_FILL_COLOR], 0x00FF8040u);
}

TEST_F(CodecTest, WithoutTheirInterfaceOrGraphTheOperationsDoNothing) {
    OpenWith(false, false, true);
    VideoRunData& rd = record();
    // In the playing state a stray operation would also stop, pause or run the graph, which makes
    // it easier to catch.
    rd.rvidPlayState = PLAY_STATE_PLAYING;
    rd.rvidIsIndio = 1;  // flag without interface
    ReadIndeoSequence(rd);
    ReadIndeoPicture(rd);
    WriteIndeoSequence(rd);
    WriteIndeoPicture(rd);
    WriteIndeoFillColor(rd);
    WriteIndioKey(rd);
    ReadIndioKey(rd);
    EXPECT_TRUE(graph->calls.entries.empty());

    VideoRunData bare{};
    bare.pIndeoOptions = static_cast<IIndeoVideoOptions*>(codec);  // an interface but no graph
    codec->answersIndeo = true;
    WriteIndeoSequence(bare);
    WriteIndeoPicture(bare);
    WriteIndeoFillColor(bare);
    EXPECT_TRUE(codec->writes.empty());
}

TEST_F(CodecTest, KeyTextNeedsTheFlagAndIsCutToNineteenCharacters) {
    OpenWith(false, true, false);
    VideoRunData& rd = record();
    // The decoder does answer the key text interface here, so the cleared flag alone must hold
    // back both calls.
    rd.rvidIsIndio = 0;
    WriteIndioKey(rd);
    ReadIndioKey(rd);
    EXPECT_TRUE(graph->calls.entries.empty());

    rd.rvidIsIndio = 1;
    StoreIndioKey(rd, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_STREQ(rd.rvidIndioKey, "ABCDEFGHIJKLMNOPQRS");
    WriteIndioKey(rd);
    // The write must limit the length itself and cannot rely on StoreIndioKey having ended the
    // text.
    std::memset(rd.rvidIndioKey, 'k', sizeof(rd.rvidIndioKey));  // no terminator at all
    WriteIndioKey(rd);
    ASSERT_EQ(codec->keysSet.size(), 2u);
    EXPECT_EQ(codec->keysSet[0], "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(codec->keysSet[1], std::string(19, 'k'));
}

TEST_F(CodecTest, KeyTextReadReportsThePlaceholderOrTheCutKey) {
    OpenWith(false, true, false);
    VideoRunData& rd = record();
    // An old key in the record shows that a read replaces it even when the interface reports
    // nothing.
    StoreIndioKey(rd, "old");

    ReadIndioKey(rd);  // the interface writes nothing
    EXPECT_STREQ(rd.rvidIndioKey, INDIO_KEY_PLACEHOLDER);
    EXPECT_EQ(std::strlen(INDIO_KEY_PLACEHOLDER), 14u);
    for (const char* letter = INDIO_KEY_PLACEHOLDER; *letter; ++letter) EXPECT_TRUE(*letter >= 'A' && *letter <= 'Z');

    codec->keyToReport = "SECRET";
    ReadIndioKey(rd);
    EXPECT_STREQ(rd.rvidIndioKey, "SECRET");

    codec->keyToReport = std::string(120, 'Z');  // far past the 18 bytes the key-text method was sized for
    ReadIndioKey(rd);
    EXPECT_EQ(std::string(rd.rvidIndioKey), std::string(19, 'Z'));
    EXPECT_EQ(graph->calls.Only({"Pause", "Run", "Stop"}).size(), 0u);  // reading touches no graph state
}

TEST_F(CodecTest, DivxReadKeepsBrightnessContrastSaturationOnTheUserScale) {
    OpenWith(false, false, true);
    VideoRunData& rd = record();
    // Unused settings get values from 1000 up, so a read from a wrong index would give something
    // like 1128 instead of the expected numbers.
    for (int i = 0; i < DIVX_SETTING_COUNT; ++i) codec->divxValues[i] = 1000 + i;
    codec->divxValues[2] = 10;
    codec->divxValues[3] = 0;
    codec->divxValues[4] = -20;
    ReadDivxSettings(rd);
    // The record holds the decoder's value plus 128: 10 becomes 138, 0 becomes 128 and -20 becomes
    // 108.
    EXPECT_EQ(rd.rvidDivxBrightness, 138);
    EXPECT_EQ(rd.rvidDivxContrast, 128);
    EXPECT_EQ(rd.rvidDivxSaturation, 108);

    // Stores 72, which the next read overwrites with 0 + 128. The single ReadSettings counted
    // below is the one made above.
    rd.rvidDivxContrast = 200 - 128;
    ApplyDivxSettings(rd);
    EXPECT_EQ(graph->calls.Count("ReadSettings"), 1);  // applying sends nothing
    ReadDivxSettings(rd);
    EXPECT_EQ(rd.rvidDivxContrast, 128);  // the decoder's value again

    codec->results["ReadSettings"] = E_FAIL;
    rd.rvidDivxBrightness = 5;
    ReadDivxSettings(rd);
    EXPECT_EQ(rd.rvidDivxBrightness, 5);

    // The decoder answers again, so only the cleared flag can keep the 5; a read that went through
    // would give 138.
    codec->results.erase("ReadSettings");
    rd.rvidIsDivx = 0;
    ReadDivxSettings(rd);
    EXPECT_EQ(rd.rvidDivxBrightness, 5);
}

}  // namespace
