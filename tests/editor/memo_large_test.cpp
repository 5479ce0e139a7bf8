// Large and hostile input for the text model: a 100 MB line, a million empty lines, and
// random bytes edited by random commands.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "common/isolated_env.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "memo_test_support.h"
#include "platform/clipboard.h"

namespace editor {
namespace {

// Puts the text model under load: one line of about 100 MB, a million empty lines, and forty
// rounds of random bytes with random commands. The two large tests write a file, load it, edit it,
// save it and check the result by size and content. The random test works in memory and ends each
// round by undoing back to the loaded text. ReadAt fetches a short stretch of a saved file, so the
// large one need not be read whole; at the file end it returns fewer bytes than asked for.
std::string ReadAt(const std::string& path, std::streamoff offset, size_t length) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(offset);
    std::string out(length, '\0');
    in.read(out.data(), static_cast<std::streamsize>(length));
    out.resize(static_cast<size_t>(in.gcount()));
    return out;
}

class MemoSourceLarge : public vorlan::test::IsolatedTest {};

TEST_F(MemoSourceLarge, HundredMegabyteLineLoadsEditsAndSaves) {
    const std::string in = (env.TempDir() / "one-line.html").string();
    const std::string piece = "<p class=\"x\">text</p>";  // 21 bytes
    // Rounded down: 104857600 / 21 gives 4993219 pieces, or 104857599 bytes.
    const size_t pieces = 100u * 1024 * 1024 / piece.size();
    {
        // The enclosing block closes the stream, so the file is complete on disk before the model
        // loads it.
        std::ofstream out(in, std::ios::binary);
        std::string chunk;
        for (int i = 0; i < 4096; ++i) chunk += piece;
        for (size_t done = 0; done < pieces; done += 4096)
            out.write(chunk.data(), static_cast<std::streamsize>(piece.size() * std::min<size_t>(4096, pieces - done)));
    }
    const size_t size = pieces * piece.size();

    TMemoSource model;
    model.KeepTrailingBlanks = true;
    model.LoadFromFile(in);
    ASSERT_EQ(model.GetLineCount(), 1);
    ASSERT_EQ(model.LineStore().RawRef(0).size(), size);

    // A multiple of the piece size, so the typed text falls between two pieces and splits none.
    const int middle = static_cast<int>(piece.size() * (pieces / 2));
    model.SetCaretPos(middle, 0);
    test::Type(model, "XY");
    model.BackSpace();
    model.JumpToLineEnd();
    model.NewLine();
    test::Type(model, "end");
    model.Undo();
    // The one Undo took all of "end" and left the new line. The offset counts a line break as one:
    // size, plus 1 for X, plus 1 for the break.
    EXPECT_EQ(GetLinearOffset(model, model.GetCaretPoint()), static_cast<int64_t>(size) + 2);
    model.SetSelection(stStreamSel, 0, 0, static_cast<int>(piece.size()), 0);
    model.DeleteSelection();

    const std::string out = (env.TempDir() / "saved.html").string();
    model.SaveToFile(out);
    // One piece deleted, X added, and a break that is two bytes long in the file, unlike in the
    // offset above.
    EXPECT_EQ(std::filesystem::file_size(out), size - piece.size() + 1 + 2);
    EXPECT_EQ(ReadAt(out, 0, piece.size()), piece);
    // The first piece is gone: everything after it sits one piece further left.
    EXPECT_EQ(ReadAt(out, middle - 2 * static_cast<std::streamoff>(piece.size()), piece.size() + 1), piece + "X");
    // The saved file is size - 18 bytes long and the read starts at size - 41, so only 23 of the
    // 100 bytes exist: the last piece and its break. Nothing of "end" may follow.
    EXPECT_EQ(ReadAt(out, static_cast<std::streamoff>(size - 2 * piece.size() + 1), 100), piece + "\r\n");
}

TEST_F(MemoSourceLarge, MillionEmptyLinesLoadEditAndSave) {
    const std::string in = (env.TempDir() / "empty-lines.txt").string();
    vorlan::test::WriteFileBytes(in, std::string(1000000, '\n'));
    TMemoSource model;
    model.OutFormat = ofUnix;
    model.LoadFromFile(in);
    // A million breaks separate a million and one lines, the last one being empty too.
    ASSERT_EQ(model.GetLineCount(), 1000001);

    model.SetCaretPos(0, 500000);
    test::Type(model, "<br>");
    model.NewLine();
    model.SetSelection(stStreamSel, 0, 1000, 0, 101000);
    model.DeleteSelection();
    EXPECT_EQ(model.GetLineCount(), 1000001 + 1 - 100000);
    // Each break before the last line counts one and "<br>" four: 900001 + 4 = 900005.
    EXPECT_EQ(GetLinearOffset(model, {0, model.GetLineCount() - 1}), 1000001 + 1 - 100000 - 1 + 4);
    model.Undo();
    EXPECT_EQ(model.GetLineCount(), 1000002);

    const std::string out = (env.TempDir() / "saved.txt").string();
    model.SaveToFile(out);
    std::string expected(1000001, '\n');
    expected.insert(500000, "<br>");
    EXPECT_EQ(vorlan::test::ReadFileBytes(out), expected);
}

// Random bytes, random options, random commands (with positions also far outside the
// text): nothing may crash, the transactions stay balanced, and undoing everything gives
// the loaded text back.
TEST(MemoSourceFuzz, RandomBytesAndCommands) {
    platform::SetClipboard(nullptr);
    // The fixed seed makes a failing round come up again on the next run.
    std::mt19937 rng(20240611);
    // The length is given because the literal contains a zero byte, at which the constructor would
    // otherwise stop. CR and LF are in it twice, so that line breaks turn up often.
    const std::string alphabet = std::string("ab <>/\"=\t\r\n\r\n\0\x7f\x80\xb9\xff", 18);
    for (int round = 0; round < 40; ++round) {
        std::string bytes(rng() % 600, '\0');
        // A quarter of the bytes may have any value; the rest come from the alphabet, where the
        // special cases are.
        for (char& c : bytes) c = rng() % 4 == 0 ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
        TMemoSource model;
        TStringsOptions options = TStringsOptions::FromBits(rng() & ((1u << 20) - 1));
        model.SetOptions(options);
        model.KeepTrailingBlanks = true;
        model.SetTabStops(rng() % 2 ? "5" : "4,8,21");
        // The round ends by undoing everything, so the limit must not drop any of its steps.
        model.SetUndoLimit(0);
        model.Lines().SetTextStr(bytes);
        if (options.Has(soUseTabCharacter)) {
            // Kept tabs and blanks: only the line breaks change (to one form).
            std::string expected;
            for (size_t i = 0; i < bytes.size(); ++i) {
                // The CR of a pair is skipped and its LF taken on the next turn, while a lone CR
                // becomes LF. So CR CR LF gives two breaks.
                if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
                expected += bytes[i] == '\r' ? '\n' : bytes[i];
            }
            model.OutFormat = ofUnix;
            ASSERT_EQ(model.SavedText(), expected) << "round " << round;
        }
        // The text as the model holds it, not the raw bytes: with tabs expanded, loading may
        // already have changed them.
        const std::string loaded = test::Text(model);
        // Gives -5 up to 2 * range + 4, so any(40) runs from -5 to 84 and reaches beyond both ends
        // of the text.
        auto any = [&](int range) { return static_cast<int>(rng() % (2 * range + 10)) - 5; };
        for (int step = 0; step < 150; ++step) {
            const int lines = model.GetLineCount() + 2;
            switch (rng() % 24) {
            case 0: test::Type(model, std::string(1, alphabet[rng() % alphabet.size()])); break;
            case 1: model.SetCaretPos(any(40), any(lines)); break;
            case 2: model.BackSpace(); break;
            case 3: model.DeleteChar(); break;
            case 4: model.NewLine(); break;
            case 5: model.Tab(); break;
            case 6: model.BackTab(); break;
            case 7: model.SetSelection(rng() % 2 ? stStreamSel : stBlockSel, any(40), any(lines), any(40), any(lines)); break;
            case 8: model.DeleteSelection(); break;
            case 9: model.InsertText(bytes.substr(0, rng() % 40)); break;
            case 10: model.CutToClipboard(); break;
            case 11: model.PasteFromClipboard(); break;
            case 12: model.UpperCaseBlock(); break;
            case 13: model.QuoteBlock(); break;
            case 14: model.DeleteWordLeft(); break;
            case 15: model.DeleteWordRight(); break;
            case 16: model.Undo(); break;
            case 17: model.Redo(); break;
            case 18: model.MoveBlock(); break;
            case 19: model.SelectWordRight(); model.BlockSelectLineDown(); break;
            case 20: model.DeleteLine(); break;
            case 21: SetSelStartCRLF(model, any(400)); SetSelLength(model, any(50)); break;
            case 22: ReplaceSelText(model, "x\ny"); break;
            case 23: model.SetBookmark(1 + static_cast<int>(rng() % 3), {any(40), any(lines)}); model.IndentBlock(); break;
            }
            // Checked after each command, so an update left open is caught at the step that caused
            // it.
            ASSERT_EQ(model.UpdateDepth(), 0);
            ASSERT_GE(model.GetCaretLine(), 0);
            ASSERT_GE(model.GetCaretColumn(), 0);
        }
        // The result is not used; reading whatever selection the commands left only has to
        // succeed.
        GetSelText(model);
        // Keeps an undo history that never runs out from hanging the test.
        int guard = 0;
        while (model.CanUndo() && ++guard < 10000) model.Undo();
        EXPECT_EQ(test::Text(model), loaded) << "round " << round;
    }
}

} // namespace
} // namespace editor
