// A typed key with every typing aid on at the end of a 1 MB and a 10 MB page: the work the
// window's key filter does before the editor gets the key (pairing, tag tracking and
// completion, the cursor context when the key needs it), then the key as the editor writes
// it. Keys cycle through a word, a quote, a tag typed and closed, and Backspace.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_temp_folder.h"
#include "documents/get_cursor_language.h"
#include "documents/typing_assistance.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "foundation/global_options.h"
#include "foundation/user_data_folder.h"
#include "language/tag_data_factory.h"
#include "platform/locations.h"

namespace {

namespace fs = std::filesystem;

// The lambda initialises a static local, so the copy runs once per process however many sizes are
// measured; later calls do nothing.
void UseShippedData() {
    static const bool done = [] {
        const fs::path root = bench::ProgramTempFolder() / "userdata";
        fs::create_directories(root / "Settings");
        // skip_existing lets a folder left by an earlier run be reused: files already there are
        // kept as they are, not refreshed.
        for (const char* folder : {"TagDefs", "LangDefs"})
            fs::copy(platform::ShippedDataFolder() / "Settings" / folder, root / "Settings" / folder,
                     fs::copy_options::recursive | fs::copy_options::skip_existing);
        // The slash is appended because the path's string ends in the folder name without one. The
        // folder is set before the factory is reset, so anything loaded after the reset sees the
        // new path.
        foundation::UserDataFolder = root.string() + "/";
        language::ResetTagDataFactory();
        return true;
    }();
    (void)done;
}

std::string Page(size_t size) {
    // The high bytes are raw single-byte text, not UTF-8. The unit mixes markup, PHP, CSS and
    // script, so the page changes language many times before the caret.
    const std::string unit =
        "<p class=\"text\">Za\xbf\xf3\xb3\xe6 g\xea\xb6l\xb9 ja\x9f\xf1 <?php echo $a; ?> and a lazy dog.</p>\r\n"
        "<ul><li>item</li></ul><style>p { color: red }</style><script>f(\"x\");</script>\r\n";
    std::string text = "<html><body>\r\n";
    // The loop stops at the first length of at least size, so it overshoots by less than one unit,
    // which the reserve covers.
    text.reserve(size + unit.size());
    while (text.size() < size) text += unit;
    return text + "<p></p>\r\n</body></html>\r\n";
}

void TypedKeys(benchmark::State& state) {
    UseShippedData();
    foundation::ResetGlobalOptionsToDefaults();
    editor::TMemoSource model;
    model.Lines().SetTextStr(Page(static_cast<size_t>(state.range(0))));
    // The caret inside the last paragraph.
    const int line = model.GetLineCount() - 3;
    // Column 3 is just after the opening tag of "<p></p>".
    model.SetCaretPos(3, line);
    // One assistant serves every key, so what it tracks carries over from key to key.
    documents::TTypingAssistant assistant;
    // These are 16 keys, so 40 rounds give 640 samples. The text is not reset between rounds; each
    // one types on after the last.
    const std::string keys = "word \"x<b>text\b\b";
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (int round = 0; round < 40; ++round)
            for (const char key : keys) {
                // The clock starts before the document and place are built, so the linear caret
                // offset, computed anew because the previous key moved the caret, is part of the
                // measured cost.
                const auto start = std::chrono::steady_clock::now();
                documents::TCursorDocument doc;
                doc.Open = true;
                doc.FileName = "/site/page.html";
                doc.Model = &model;
                doc.Caret = static_cast<int>(editor::GetLinearOffset(model, model.GetCaretPoint()));
                documents::TTypingPlace place;
                place.Model = &model;
                place.DocumentSet = "HTML 5";
                place.FileName = doc.FileName;
                // The queries are callbacks, so the language at the caret is worked out only if
                // the assistant asks. They hold doc by reference, which is valid because doc and
                // place live for the same key.
                place.ContextQuery = [&doc] {
                    return static_cast<uint8_t>(documents::GetCursorLanguageOf(doc, {}, -1) & 0x7F);
                };
                place.EscapeModeQuery = [&doc](uint8_t context) { return documents::QuoteEscapeModeOf(doc, context); };
                bool taken = false;
                if (key == '\b') {
                    // The assistant is told of Backspace while the character is still in the text;
                    // the model deletes it afterwards.
                    assistant.AutoCloseAtCaret(place, '\b');
                    model.BackSpace();
                } else {
                    const bool paired = assistant.PairTyping(place, key);
                    // The call stands left of || so that it runs even when the key was paired; it
                    // then gets '\0' in place of the key. Only a key that neither step took is
                    // inserted below.
                    taken = assistant.AutoCloseAtCaret(place, paired ? '\0' : key) || paired;
                    if (!taken) model.InsertText(std::string(1, key));
                }
                times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            }
    }
    std::sort(times.begin(), times.end());
    // With 640 sorted samples the median is index 320 and p99 is index 633, which leaves six
    // slower samples above it.
    state.counters["p50_us"] = times[times.size() / 2];
    state.counters["p99_us"] = times[times.size() * 99 / 100];
    state.counters["max_us"] = times.back();
}

// A single iteration already types all 640 keys, so the reported time is for the whole pass and
// the counters hold the time per key.
BENCHMARK(TypedKeys)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
