// The catalogue against what the event editor asks of Blur.mfx: each action's text, parameter titles,
// menu command and entry words, and the string table and menu behind them.
#include <string>

#include "BlurHost.h"
#include "catalog/BlurActions.h"

namespace blurtest {
namespace {

using StringFn = void(MFX_CALL*)(HostEnvironment*, int, LPSTR, int);
using TitleFn = void(MFX_CALL*)(HostEnvironment*, int, int, LPSTR, int);
using CodeFromMenuFn = LRESULT(MFX_CALL*)(HostEnvironment*, int);
using InfosFn = const int16_t*(MFX_CALL*)(HostEnvironment*, int);

constexpr int16_t kExpressionParameter = 22;

// Walks the catalogue and puts each action to the library by its code, its string number and its
// menu command, so a row that differs in any of these places fails under the action's name. The
// three counts are compared first because the loop only visits rows the catalogue has and would
// not notice an extra action in the library.
TEST(Catalogue, EveryActionIsWhatTheEventEditorIsTold) {
    BlurHost blur;
    HostEnvironment* env = &blur.host().environment();
    auto text = blur.Entry<StringFn>("GetActionString");
    auto title = blur.Entry<TitleFn>("GetActionTitle");
    auto codeFromMenu = blur.Entry<CodeFromMenuFn>("GetActionCodeFromMenu");
    auto infos = blur.Entry<InfosFn>("GetActionInfos");

    EXPECT_EQ(blur.library().info().actionCount, catalog::blur::ACT_COUNT);
    EXPECT_EQ(blur.library().info().conditionCount, catalog::blur::CONDITION_COUNT);
    EXPECT_EQ(blur.library().info().expressionCount, catalog::blur::EXPRESSION_COUNT);
    HMENU menu = LoadMenuA(blur.module(), MAKEINTRESOURCEA(20000));
    ASSERT_NE(menu, nullptr);
    for (const catalog::Routine& a : catalog::blur::kActions) {
        SCOPED_TRACE(a.name);
        char buffer[256] = {};
        text(env, a.code, buffer, sizeof(buffer));
        EXPECT_STREQ(buffer, a.text);
        char table[256] = {};
        LoadStringA(blur.module(), static_cast<UINT>(a.textId), table, sizeof(table));
        EXPECT_STREQ(table, a.text) << "string " << a.textId;
        // The entry returns an LRESULT, but the code is its low 16 bits, hence the cast before
        // comparing.
        EXPECT_EQ(static_cast<int16_t>(codeFromMenu(env, a.menuCommand)), a.code);
        char item[80] = {};
        EXPECT_GT(GetMenuStringA(menu, static_cast<UINT>(a.menuCommand), item, sizeof(item), MF_BYCOMMAND), 0)
            << "menu 20000 has no command " << a.menuCommand;

        const int16_t* words = infos(env, a.code);
        ASSERT_NE(words, nullptr);
        // The pointer lands on the action's code, with two words in front of it. For code 2 the
        // run is 25002 (menu command), 25004 (text), then 2, 0, 1 parameter, 22 and 25009.
        EXPECT_EQ(words[-2], a.menuCommand);
        EXPECT_EQ(words[-1], a.textId);
        EXPECT_EQ(words[0], a.code);
        EXPECT_EQ(words[1], 0);
        // Fatal on a mismatch, since the count places the words read below.
        ASSERT_EQ(words[2], a.parameterCount);
        for (int i = 0; i < a.parameterCount; ++i) {
            EXPECT_EQ(words[3 + i], kExpressionParameter) << "parameter " << i;
            // All the parameter types come before all the prompt numbers: with one parameter the
            // type is word 3 and the prompt word 4.
            EXPECT_EQ(words[3 + a.parameterCount + i], a.parameters[i].promptId) << "parameter " << i;
            char prompt[256] = {};
            title(env, a.code, i, prompt, sizeof(prompt));
            EXPECT_STREQ(prompt, a.parameters[i].prompt) << "parameter " << i;
        }
    }
    DestroyMenu(menu);
}

}  // namespace
}  // namespace blurtest
