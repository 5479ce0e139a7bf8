// Commands on a whole page with the main window attached (offscreen), on pages of 1, 2, 4, 8
// and 50 MB: Replace all of a common word (the search engine the dialog uses), its Undo,
// tags to upper and to lower case (the menu commands) with their Undos, and the HTML
// formatter's result put in as the formatting commands put it, with its Undo; each up to
// the editor's next paint. The formatter's own share of that command is counted apart
// (formatter_alone), so that the put-back's share can be told. The extended search's replace
// in the open documents and the save's page stamps are timed the same way below.
// Beside them one open (to the first paint) and one save of the same page: each command
// should stay linear in the page and under open + save. Figures are CPU seconds.
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QKeyEvent>
#include <QDeadlineTimer>
#include <QPixmap>
#include <QThread>
#include <benchmark/benchmark.h>

#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/user_data_setup.h"
#include "bench_real_php.h"
#include "bench_temp_folder.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/search_engine.h"
#include "editor/model/memo_source.h"
#include "editor/ui/editor_widget.h"
#include "tools/extended_searcher.h"
#include "tools/html_formatter.h"
#include "tools/ui/quick_format.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ui/modal_runner.h"

namespace {

namespace fs = std::filesystem;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The main thread's alone: what a command costs before the workers it starts (the folding
// of the page after an edit) take their share of the process's.
double MainThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

const fs::path& Root() { return bench::IsolatedProgramHome(); }

// Markup with CR LF breaks; "the" about once per 95 bytes, a tag every 20.
fs::path PageFile(int megabytes) {
    const fs::path file = Root() / ("page" + std::to_string(megabytes) + ".html");
    if (fs::exists(file)) return file;
    std::string s;
    const size_t size = static_cast<size_t>(megabytes) << 20;
    s.reserve(size + 4096);
    for (int i = 0; s.size() < size; ++i) {
        const std::string n = std::to_string(i);
        s += "<div class=\"item\" id=\"n" + n + "\">\r\n";
        s += "  <h2>Heading " + n + " of the list</h2>\r\n";
        s += "  <p>Lorem ipsum dolor sit amet, the <a href=\"/page/" + n + ".html\">link</a> and the rest.</p>\r\n";
        s += "</div>\r\n";
    }
    std::ofstream(file, std::ios::binary) << s;
    return file;
}

void CloseAll() {
    auto& list = documents::FileObjects();
    while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
    list.SelectDocument(-1);
}

app::TMainFormx& Window() {
    static app::TMainFormx* window = [] {
        Root();
        foundation::WriteSettingString("Main", "LastOpenedFiles", "");
        foundation::WriteSettingString("Main", "LastOpenedFilesActive", "");
        app::PrepareUserDataFolder();
        app::InstallStartUpHooks();
        auto* w = new app::TMainFormx;
        w->resize(1000, 700);
        w->show();
        app::ReopenLastDocuments();
        QApplication::processEvents();
        return w;
    }();
    return *window;
}

// Block and line tags for the formatter, as a preset names them.
const tools::THtmlFormatterSettings& FormatterPreset() {
    static const tools::THtmlFormatterSettings preset = [] {
        tools::THtmlFormatterSettings p;
        p.PreserveTagFormatting = false;
        const auto tag = [](const char* name, bool indent) {
            tools::THtmlTagSetting t;
            t.Name = name;
            t.PreserveExistingSpacing = false;
            t.Opening_EmptyLinesAfter = indent ? 0 : -1;
            t.Closing_EmptyLinesBefore = indent ? 0 : -1;
            t.IndentSize = indent;
            return t;
        };
        for (const char* n : {"html", "head", "body", "div", "ul", "table", "tr"}) p.Tags.push_back(tag(n, true));
        for (const char* n : {"p", "li", "h1", "h2", "td", "title"}) p.Tags.push_back(tag(n, false));
        return p;
    }();
    return preset;
}

// CPU seconds of `step` up to the editor's repaint and the events it left behind.
template <class Step>
double Timed(app::TMainFormx& window, Step step) {
    const double start = CpuSeconds();
    step();
    benchmark::DoNotOptimize(window.Editor()->grab().cacheKey());
    QApplication::processEvents();
    return CpuSeconds() - start;
}

void BM_WholePageCommands(benchmark::State& state) {
    const int megabytes = static_cast<int>(state.range(0));
    const fs::path file = PageFile(megabytes);
    app::TMainFormx& window = Window();
    double open = 0, save = 0, replace = 0, replaceUndo = 0, tagCase = 0, tagCaseUndo = 0, tagLower = 0,
           tagLowerUndo = 0, format = 0, formatOnly = 0, formatUndo = 0;
    int hits = 0;
    for (auto _ : state) {
        open += Timed(window, [&] { documents::FileObjects().OpenDocuments({file.string()}); });
        editor::TDCMemo* memo = window.Editor();
        if (!memo) {
            state.SkipWithError("the page did not open");
            return;
        }
        replace += Timed(window, [&] {
            documents::TSearchEngine engine(memo->Source());
            documents::TFindOptions o;
            o.Text = "the";
            o.Replacement = "THE";
            o.CaseSensitive = true;
            o.Direction = documents::TSearchDirection::Everywhere;
            engine.ReplaceAll(o, false, hits);
        });
        replaceUndo += Timed(window, [&] { window.Action("MMNU_Undo")->trigger(); });
        tagCase += Timed(window, [&] { window.Action("MMNU_Edit_Tag_Case_Up")->trigger(); });
        tagCaseUndo += Timed(window, [&] { window.Action("MMNU_Undo")->trigger(); });
        // Lower case after upper case: the names change back.
        window.Action("MMNU_Edit_Tag_Case_Up")->trigger();
        QApplication::processEvents();
        tagLower += Timed(window, [&] { window.Action("MMNU_Edit_Tag_Case_Low")->trigger(); });
        tagLowerUndo += Timed(window, [&] { window.Action("MMNU_Undo")->trigger(); });
        window.Action("MMNU_Undo")->trigger();
        QApplication::processEvents();
        format += Timed(window, [&] {
            documents::TFileObjects& docs = documents::FileObjects();
            foundation::AnsiString text = docs.GetText(docs.GetActiveIndex());
            tools::THtmlFormatter formatter;
            formatter.Settings = &FormatterPreset();
            const double start = CpuSeconds();
            formatter.FormatHtmlText(text);
            formatOnly += CpuSeconds() - start;
            tools::ui::PutFormattedText(docs.GetActiveIndex(), text);
        });
        formatUndo += Timed(window, [&] { window.Action("MMNU_Undo")->trigger(); });
        // The text is the file's again but marked changed: the save writes it in full.
        memo->Source().SetModified(true);
        save += Timed(window, [&] { documents::FileObjects().SaveDocument(documents::FileObjects().GetCount() - 1); });
        CloseAll();
        QApplication::processEvents();
    }
    const double n = static_cast<double>(state.iterations());
    const double openSave = (open + save) / n;
    state.counters["hits"] = hits;
    state.counters["open_s"] = open / n;
    state.counters["save_s"] = save / n;
    for (const auto& [name, total] : {std::pair{"replace_all", replace}, std::pair{"replace_all_undo", replaceUndo},
                                      std::pair{"tag_case", tagCase}, std::pair{"tag_case_undo", tagCaseUndo},
                                      std::pair{"tag_lower", tagLower}, std::pair{"tag_lower_undo", tagLowerUndo},
                                      std::pair{"format", format}, std::pair{"formatter_alone", formatOnly},
                                      std::pair{"format_undo", formatUndo}}) {
        state.counters[std::string(name) + "_s"] = total / n;
        state.counters[std::string(name) + "_per_open_save"] = total / n / openSave;
        state.counters[std::string(name) + "_s_per_mb"] = total / n / megabytes;
    }
}

BENCHMARK(BM_WholePageCommands)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(50)->Iterations(1)->Unit(benchmark::kSecond);

// The extended search's replace in the open documents (the page the only one open), as the
// dialog runs it: "the" to "THE" with letter case, every hit a row of the result list; then
// its Undo. Beside them one open and one save of the same page.
void BM_ExtendedSearchReplace(benchmark::State& state) {
    const int megabytes = static_cast<int>(state.range(0));
    const fs::path file = PageFile(megabytes);
    app::TMainFormx& window = Window();
    double open = 0, save = 0, replace = 0, undo = 0;
    size_t rows = 0;
    for (auto _ : state) {
        open += Timed(window, [&] { documents::FileObjects().OpenDocuments({file.string()}); });
        if (!window.Editor()) {
            state.SkipWithError("the page did not open");
            return;
        }
        tools::TExtSearcher& searcher = tools::ExtSearcher();
        searcher.Properties = {};
        searcher.Properties.Operation = tools::opReplace;
        for (const auto& [key, value] : {std::pair{"Source", "AllDocuments"}, std::pair{"Search", "the"},
                                         std::pair{"Replace", "THE"}, std::pair{"SearchMode", "Normal"},
                                         std::pair{"SearchMatchCase", "Yes"}, std::pair{"WholeWordsOnly", "No"},
                                         std::pair{"MakeBackup", "No"}})
            searcher.Properties.Add(key, value);
        replace += Timed(window, [&] { searcher.Execute(true); });
        rows = searcher.Results.size();
        undo += Timed(window, [&] { window.Action("MMNU_Undo")->trigger(); });
        searcher.Results.clear();
        window.Editor()->Source().SetModified(true);
        save += Timed(window, [&] { documents::FileObjects().SaveDocument(documents::FileObjects().GetCount() - 1); });
        CloseAll();
        QApplication::processEvents();
    }
    const double n = static_cast<double>(state.iterations());
    const double openSave = (open + save) / n;
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["open_s"] = open / n;
    state.counters["save_s"] = save / n;
    for (const auto& [name, total] : {std::pair{"ext_replace", replace}, std::pair{"ext_replace_undo", undo}}) {
        state.counters[std::string(name) + "_s"] = total / n;
        state.counters[std::string(name) + "_per_open_save"] = total / n / openSave;
        state.counters[std::string(name) + "_s_per_mb"] = total / n / megabytes;
    }
}

BENCHMARK(BM_ExtendedSearchReplace)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(50)->Iterations(1)->Unit(benchmark::kSecond);

// Tags to upper case and its Undo on a page of markup as pages are written by hand (lines
// indented by tabs, references written as text, LF and CR LF breaks mixed: such lines are
// changed run by run, not in place; second argument 0) and on real PHP (1), each counted
// with the work it leaves for the next seconds (the re-colouring and bracket lists the
// editor reads after the Undo). Beside them one open and one save of the same page: the
// Undo should stay linear in the page and under open + save.
fs::path MixedPageFile(int megabytes) {
    const fs::path file = Root() / ("mixed" + std::to_string(megabytes) + ".html");
    if (fs::exists(file)) return file;
    std::string s;
    const size_t size = static_cast<size_t>(megabytes) << 20;
    s.reserve(size + 4096);
    for (int i = 0; s.size() < size; ++i) {
        const std::string n = std::to_string(i);
        s += "<div class=\"item\" id=\"n" + n + "\">\r\n";
        s += "\t<h2>Heading " + n + " &amp; the list</h2>\n";
        s += "\t<p>Caf&eacute; &#233; <a href=\"/page/" + n + ".html\">link</a> and <b>the</b> rest.</p>\r\n";
        s += "</div>\n";
    }
    std::ofstream(file, std::ios::binary) << s;
    return file;
}

// Real PHP with its HTML (the sources of the installed PHP libraries).
fs::path PhpPageFile(int megabytes) {
    const fs::path file = Root() / ("php" + std::to_string(megabytes) + ".php");
    if (!fs::exists(file)) std::ofstream(file, std::ios::binary) << bench::RealPhpSources(static_cast<size_t>(megabytes) << 20);
    return file;
}

// CPU seconds of `step` and of all the work it leaves for the next seconds (timers, the
// panels that follow the text, the workers), the quiet window's own share taken away.
template <class Step>
double TimedToIdle(app::TMainFormx& window, Step step) {
    const auto settle = [] {
        const QDeadlineTimer until(3000);
        while (!until.hasExpired()) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(5);
        }
    };
    settle();
    const double quietStart = CpuSeconds();
    settle();
    const double quiet = CpuSeconds() - quietStart;
    const double start = CpuSeconds();
    step();
    benchmark::DoNotOptimize(window.Editor()->grab().cacheKey());
    settle();
    return CpuSeconds() - start - quiet;
}

void BM_TagCaseUndo(benchmark::State& state) {
    const int megabytes = static_cast<int>(state.range(0));
    const fs::path file = state.range(1) ? PhpPageFile(megabytes) : MixedPageFile(megabytes);
    app::TMainFormx& window = Window();
    double open = 0, openToIdle = 0, save = 0, command = 0, undo = 0;
    for (auto _ : state) {
        open += Timed(window, [&] { documents::FileObjects().OpenDocuments({file.string()}); });
        // The same open again, with the work it leaves (colouring ahead, folding), as the
        // command and its Undo are counted.
        CloseAll();
        QApplication::processEvents();
        openToIdle += TimedToIdle(window, [&] { documents::FileObjects().OpenDocuments({file.string()}); });
        if (!window.Editor()) {
            state.SkipWithError("the page did not open");
            return;
        }
        command += TimedToIdle(window, [&] { window.Action("MMNU_Edit_Tag_Case_Up")->trigger(); });
        undo += TimedToIdle(window, [&] { window.Action("MMNU_Undo")->trigger(); });
        window.Editor()->Source().SetModified(true);
        save += Timed(window, [&] { documents::FileObjects().SaveDocument(documents::FileObjects().GetCount() - 1); });
        CloseAll();
        QApplication::processEvents();
    }
    const double n = static_cast<double>(state.iterations());
    const double openSave = (open + save) / n;
    state.counters["open_s"] = open / n;
    state.counters["save_s"] = save / n;
    state.counters["tag_case_s"] = command / n;
    state.counters["tag_case_undo_s"] = undo / n;
    state.counters["undo_per_open_save"] = undo / n / openSave;
    state.counters["undo_s_per_mb"] = undo / n / megabytes;
    state.counters["open_to_idle_s"] = openToIdle / n;
    state.counters["undo_per_open_to_idle_save"] = undo / (openToIdle + save);
}

BENCHMARK(BM_TagCaseUndo)->ArgsProduct({{1, 2, 4, 8}, {0, 1}})->Iterations(1)->Unit(benchmark::kSecond);

// Replace all of a word with 23,300 hits on a page of one line of 1 MB (the first argument
// 0), beside the same hits over 23,300 lines (1): the changes of one line go in as one
// change of it, so both should cost about the same. Its Undo, and one open and one save of
// the same page, beside. A line of tabs (2): 1 MB of "hello<tab>world<tab>", "world"
// replaced (87,381 hits), the width of every tab after a hit changing.
enum TSentencesPage { spOneLine = 0, spLines = 1, spTabs = 2 };

fs::path SentencesFile(int kind) {
    static const char* const names[] = {"sentences-line.html", "sentences-lines.html", "tabs-line.html"};
    const fs::path file = Root() / names[kind];
    if (fs::exists(file)) return file;
    std::string s;
    if (kind == spTabs)
        while (s.size() < (1u << 20)) s += "hello\tworld\t";
    else
        for (int i = 0; i < 23300; ++i) s += kind == spOneLine ? "The quick brown fox jumps over the lazy dog. " : "The quick brown fox jumps over the lazy dog.\r\n";
    std::ofstream(file, std::ios::binary) << s;
    return file;
}

// The question about long lines at opening keeps the colouring (its second button).
void AnswerLongLineQuestion() {
    platform::SetModalRunner([](QDialog& d) -> int {
        if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&d); box && box->Button(1)) {
            box->Button(1)->click();
            return box->result();
        }
        return static_cast<int>(QDialog::Rejected);
    });
}

void BM_ReplaceAllOneLine(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const bool expression = state.range(1) != 0;
    const fs::path file = SentencesFile(kind);
    AnswerLongLineQuestion();
    app::TMainFormx& window = Window();
    double open = 0, save = 0, replace = 0, undo = 0;
    int hits = 0;
    for (auto _ : state) {
        open += Timed(window, [&] { documents::FileObjects().OpenDocuments({file.string()}); });
        editor::TDCMemo* memo = window.Editor();
        if (!memo) {
            state.SkipWithError("the page did not open");
            return;
        }
        replace += Timed(window, [&] {
            documents::TSearchEngine engine(memo->Source());
            documents::TFindOptions o;
            o.Text = kind == spTabs ? "world" : "fox";
            o.Replacement = "X";
            o.RegExp = expression;
            o.CaseSensitive = true;
            o.Direction = documents::TSearchDirection::Everywhere;
            engine.ReplaceAll(o, false, hits);
        });
        undo += Timed(window, [&] { window.Action("MMNU_Undo")->trigger(); });
        memo->Source().SetModified(true);
        save += Timed(window, [&] { documents::FileObjects().SaveDocument(documents::FileObjects().GetCount() - 1); });
        CloseAll();
        QApplication::processEvents();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["hits"] = hits;
    state.counters["open_s"] = open / n;
    state.counters["save_s"] = save / n;
    state.counters["replace_all_s"] = replace / n;
    state.counters["replace_all_undo_s"] = undo / n;
    state.counters["replace_all_per_open_save"] = replace / (open + save);
}

BENCHMARK(BM_ReplaceAllOneLine)->ArgsProduct({{spOneLine, spLines, spTabs}, {0, 1}})->Iterations(1)->Unit(benchmark::kSecond);

// Tags to upper case and its Undo on a PHP page whose comment mentions "<style>" (the style
// text then runs to the end of the page: PHP with docblocks full of "@param"), at 2, 4, 8 and
// 16 MB, beside one open and one save of the same page. The class list the editor reads
// from that style text after the Undo should grow with the page, not with its square.
fs::path StyleCommentPhpFile(int megabytes) {
    const fs::path file = Root() / ("style-comment" + std::to_string(megabytes) + ".php");
    if (!fs::exists(file))
        std::ofstream(file, std::ios::binary)
            << "<?php\n/**\n * Writes the page's <style> element and its rules.\n */\n"
            << bench::RealPhpWithLineDocs(static_cast<size_t>(megabytes) << 20);
    return file;
}

void BM_StyleCommentTagCaseUndo(benchmark::State& state) {
    const int megabytes = static_cast<int>(state.range(0));
    const fs::path file = StyleCommentPhpFile(megabytes);
    AnswerLongLineQuestion();
    app::TMainFormx& window = Window();
    double open = 0, save = 0, undo = 0;
    for (auto _ : state) {
        open += Timed(window, [&] { documents::FileObjects().OpenDocuments({file.string()}); });
        if (!window.Editor()) {
            state.SkipWithError("the page did not open");
            return;
        }
        window.Action("MMNU_Edit_Tag_Case_Up")->trigger();
        QApplication::processEvents();
        undo += TimedToIdle(window, [&] { window.Action("MMNU_Undo")->trigger(); });
        window.Editor()->Source().SetModified(true);
        save += Timed(window, [&] { documents::FileObjects().SaveDocument(documents::FileObjects().GetCount() - 1); });
        CloseAll();
        QApplication::processEvents();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["open_s"] = open / n;
    state.counters["save_s"] = save / n;
    state.counters["tag_case_undo_s"] = undo / n;
    state.counters["undo_per_open_save"] = undo / (open + save);
    state.counters["undo_s_per_mb"] = undo / n / megabytes;
}

BENCHMARK(BM_StyleCommentTagCaseUndo)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    // Created here, not in a function static: it must outlive the window and its documents.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CloseAll();
    delete &Window();
    std::error_code ec;
    fs::remove_all(Root(), ec);
    return 0;
}

// A save whose page stamps change the generator tags (two of them, the second far down the
// page, as an old site's pages often hold), beside the save of the same page without them.
// The page mixes break kinds and holds references written out as text: the stamp must be
// one small edit, so both saves should cost about the same at every size.
fs::path StampedPageFile(int megabytes, bool tags) {
    const fs::path file = Root() / ("stamped" + std::to_string(megabytes) + (tags ? "t" : "n") + ".html");
    if (fs::exists(file)) return file;
    const std::string meta = tags ? "<meta name=\"generator\" content=\"Old tool 1.0\">\r\n" : "";
    std::string s = "<html><head>\r\n" + meta + "<title>t</title>\r\n</head><body>\n";
    const size_t size = static_cast<size_t>(megabytes) << 20;
    s.reserve(size + 4096);
    for (int i = 0; s.size() < size; ++i) {
        const std::string n = std::to_string(i);
        s += "<p>&#8593; pi&#241;a " + n + "</p>\r\n";
        s += "<div>line " + n + " of the page</div>\n";
        s += "<span>old Mac break</span>\r";
        if (i == 1000) s += meta;
    }
    s += "</body></html>";
    std::ofstream(file, std::ios::binary) << s;
    return file;
}

void BM_StampedSave(benchmark::State& state) {
    const int megabytes = static_cast<int>(state.range(0));
    app::TMainFormx& window = Window();
    foundation::Update_Generator = true;
    // The first stamp of a session reads the tag definitions (to learn the page's letter
    // case): once, not per page, so it is paid here on a small page.
    static const bool warm = [&] {
        documents::FileObjects().OpenDocuments({StampedPageFile(0, true).string()});
        documents::FileObjects().GetDocument(documents::FileObjects().GetActiveIndex())->MemoSource->SetModified(true);
        documents::FileObjects().SaveDocument(documents::FileObjects().GetActiveIndex());
        CloseAll();
        return true;
    }();
    benchmark::DoNotOptimize(warm);
    double stamped = 0, plain = 0, open = 0, undo = 0, stampedMain = 0, plainMain = 0;
    for (auto _ : state) {
        for (const bool tags : {true, false}) {
            const double opened = Timed(window, [&] {
                documents::FileObjects().OpenDocuments({StampedPageFile(megabytes, tags).string()});
            });
            if (!tags) open += opened;
            editor::TDCMemo* memo = window.Editor();
            if (!memo) {
                state.SkipWithError("the page did not open");
                return;
            }
            memo->Source().SetModified(true);
            const double mainStart = MainThreadCpuSeconds();
            (tags ? stamped : plain) +=
                Timed(window, [&] { documents::FileObjects().SaveDocument(documents::FileObjects().GetCount() - 1); });
            (tags ? stampedMain : plainMain) += MainThreadCpuSeconds() - mainStart;
            // The stamp's Undo: the tags as they were.
            if (tags) undo += Timed(window, [&] { window.Action("MMNU_Undo")->trigger(); });
            CloseAll();
            QApplication::processEvents();
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["open_s"] = open / n;
    state.counters["stamped_save_s"] = stamped / n;
    state.counters["plain_save_s"] = plain / n;
    state.counters["stamp_undo_s"] = undo / n;
    state.counters["stamped_per_plain"] = stamped / plain;
    state.counters["stamped_main_thread_s"] = stampedMain / n;
    state.counters["plain_main_thread_s"] = plainMain / n;
    state.counters["stamped_per_open_save"] = stamped / (open + plain);
    state.counters["stamp_undo_per_open_save"] = undo / (open + plain);
}

BENCHMARK(BM_StampedSave)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Arg(50)->Iterations(1)->Unit(benchmark::kSecond);

// A page holding many references written out as text (two in every 90 bytes): Select All
// and Copy (each reference asked whether it is text), one key and its Undo back to the start
// (the opened references put back), then closing the page (every tracked reference let go). Both should be linear in the page.
void BM_ManyLiterals(benchmark::State& state) {
    const int megabytes = static_cast<int>(state.range(0));
    app::TMainFormx& window = Window();
    double copy = 0, undo = 0, close = 0;
    for (auto _ : state) {
        documents::FileObjects().OpenDocuments({StampedPageFile(megabytes, false).string()});
        QApplication::processEvents();
        if (!window.Editor()) {
            state.SkipWithError("the page did not open");
            return;
        }
        copy += Timed(window, [&] {
            window.Action("MMNU_SelectAll")->trigger();
            window.Action("MMNU_Kopiuj")->trigger();
        });
        // One key, and its Undo back to the start of the history.
        window.Editor()->Source().SetCaretPos(0, 0);
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(window.Editor(), &key);
        }
        QApplication::processEvents();
        undo += Timed(window, [&] { window.Action("MMNU_Undo")->trigger(); });
        close += Timed(window, [&] { CloseAll(); });
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["select_all_copy_s"] = copy / n;
    state.counters["undo_to_start_s"] = undo / n;
    state.counters["close_s"] = close / n;
}

BENCHMARK(BM_ManyLiterals)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Iterations(1)->Unit(benchmark::kSecond);

// A page of `kilobytes` laid out as StampedPageFile's (two references written out as text in
// every 90 bytes), for the drops below, whose cost was the square of the references.
fs::path LiteralPageFile(int kilobytes) {
    const fs::path file = Root() / ("literals" + std::to_string(kilobytes) + "k.html");
    if (fs::exists(file)) return file;
    std::string s = "<html><head>\r\n<title>t</title>\r\n</head><body>\n";
    const size_t size = static_cast<size_t>(kilobytes) << 10;
    for (int i = 0; s.size() < size; ++i) {
        const std::string n = std::to_string(i);
        s += "<p>&#8593; pi&#241;a " + n + "</p>\r\n";
        s += "<div>line " + n + " of the page</div>\n";
        s += "<span>old Mac break</span>\r";
    }
    s += "</body></html>";
    std::ofstream(file, std::ios::binary) << s;
    return file;
}

// Every reference held as text made a stand-in, one after another, as a whole-text command
// does when its new text holds them as characters: the command asks whether the reference
// is text, then the document's ReferenceDroppedHook lets it go. Each drop should cost about
// the same however many references the page holds.
void BM_DroppedLiterals(benchmark::State& state) {
    const int kilobytes = static_cast<int>(state.range(0));
    app::TMainFormx& window = Window();
    double drops = 0;
    size_t count = 0;
    for (auto _ : state) {
        documents::FileObjects().OpenDocuments({LiteralPageFile(kilobytes).string()});
        QApplication::processEvents();
        documents::TFileObject* doc = documents::FileObjects().GetDocument(documents::FileObjects().GetActiveIndex());
        if (!window.Editor() || !doc) {
            state.SkipWithError("the page did not open");
            return;
        }
        editor::TCustomMemoSource& model = *doc->MemoSource;
        std::vector<std::pair<int, int>> places;
        for (int line = 0; line < model.GetLineCount(); ++line) {
            const std::string& stored = model.LineStore().RawRef(line);
            for (size_t at = stored.find("&#"); at != std::string::npos; at = stored.find("&#", at + 1)) {
                const int display = model.StoredToDisplayColumn(stored, static_cast<int>(at));
                if (model.IsLiteralReferenceAt(line, display)) places.emplace_back(line, display);
            }
        }
        count = places.size();
        drops += Timed(window, [&] {
            for (const auto& [line, column] : places)
                if (model.IsLiteralReferenceAt(line, column)) model.ReferenceDroppedHook(model, line, column);
        });
        if (doc->LiteralReferenceCount() != 0) state.SkipWithError("a reference stayed text");
        CloseAll();
        QApplication::processEvents();
    }
    state.counters["references"] = static_cast<double>(count);
    state.counters["drops_s"] = drops / static_cast<double>(state.iterations());
    state.counters["per_drop_us"] = drops / static_cast<double>(state.iterations()) / static_cast<double>(count) * 1e6;
}

BENCHMARK(BM_DroppedLiterals)->Arg(64)->Arg(128)->Arg(256)->Arg(512)->Arg(1024)->Arg(2048)->Arg(4096)->Iterations(1)->Unit(benchmark::kSecond);
