// The gallery wizard's run (TfrmGallery): the preview page, the generation and its progress, the final save and closing.
#include "images/ui/gallery_wizard.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/question_sets.h"
#include "foundation/ui/task_dialog.h"
#include "images/ui/gallery_wizard_shared.h"
#include "images/ui/wizard_widgets.h"
#include "images/ui/worker_run.h"
#include "platform/ansi_text.h"

namespace images::ui {

void TfrmGallery::BuildPreviewPage(QVBoxLayout* l)
{
    LBL_PreviewDesc = new QLabel(tsPreview);
    LBL_PreviewDesc->setWordWrap(true);
    l->addWidget(LBL_PreviewDesc);
    auto* bar = new QHBoxLayout;
    BTN_PrevIE = WizardButton("<", tsPreview);
    BTN_PrevIE->setToolTip(Q("Wstecz"));
    BTN_NextIE = WizardButton(">", tsPreview);
    BTN_NextIE->setToolTip(Q("Dalej"));
    BTN_Refresh = WizardButton("Odśwież", tsPreview);
    BTN_Refresh->setToolTip(Q("Odśwież"));
    btnStop = WizardButton("Zatrzymaj", tsPreview);
    btnStop->setObjectName("btnStop");
    btnStop->setToolTip(Q("Zatrzymaj"));
    btnShowPreviewInBrowser = WizardButton("Podgląd zewnętrzny", tsPreview);
    btnShowPreviewInBrowser->setToolTip(Q("Podgląd zewnętrzny"));
    for (QPushButton* b : {BTN_PrevIE, BTN_NextIE, BTN_Refresh, btnStop, btnShowPreviewInBrowser}) bar->addWidget(b);
    lbStatus = new QLabel(tsPreview);
    lbStatus->setObjectName("lbStatus");
    // Stretch 1 gives this label the width the buttons leave; ShowProgress shortens its text to
    // fit that width.
    bar->addWidget(lbStatus, 1);
    l->addLayout(bar);
    ggProgress = new QProgressBar(tsPreview);
    ggProgress->setObjectName("ggProgress");
    ggProgress->setRange(0, 100);
    l->addWidget(ggProgress);
    PNL_MSIE = new QWidget(tsPreview);
    PNL_MSIE->setObjectName("PNL_MSIE");
    PNL_MSIE->setMinimumHeight(260);
    l->addWidget(PNL_MSIE, 1);
    // The numbers 0, 1 and 2 reach the browser hook unchanged, as back, forward and refresh.
    // Naming std::pair in the first element lets the compiler deduce the type of the braced ones
    // after it.
    for (auto [button, action] : {std::pair{BTN_PrevIE, 0}, {BTN_NextIE, 1}, {BTN_Refresh, 2}})
        connect(button, &QPushButton::clicked, this, [this, action] {
            if (browser_ && BrowserHooks().Act)
                BrowserHooks().Act(browser_, action);
        });
    // Raises the flag that the generator polls through StopRequested, so work may go on for a
    // moment after the label has changed.
    connect(btnStop, &QPushButton::clicked, this, [this] {
        stop_ = true;
        lbStatus->setText(Q("Zatrzymano."));
    });
    connect(btnShowPreviewInBrowser, &QPushButton::clicked, this, [this] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(
            platform::AnsiToNativePath(generator_.PreviewPage()))));
    });
}

// Builds the text and reads the step counts on the calling thread, then hands copies to the
// window's thread, where widgets may be touched. Qt queues the update when the two threads differ.
void TfrmGallery::ShowProgress(int kind, const AnsiString& first, const AnsiString& second)
{
    QString text;
    switch (kind) {
    case 0: text = Q("Tworzenie kodu HTML galerii..."); break;
    case 1: text = Q("Kopiowanie pliku %1").arg(QA(first)); break;
    case 2: text = Q("Konwersja pliku %1 na format %2").arg(QA(first), QA(second)); break;
    case 3: text = Q("Tworzenie miniatury pliku: %1 -> %2").arg(QA(first), QA(second)); break;
    case 4: text = Q("Tworzenie poddokumentu numer %1").arg(QA(first)); break;
    case 5: text = Q("Gotowe. Naciśnij \"Zakończ\" by zapisać galerię na dysku."); break;
    case 6: text = Q("Zatrzymano."); break;
    }
    const int done = generator_.StepsDone(), total = generator_.StepsTotal();
    QMetaObject::invokeMethod(this, [this, kind, text, done, total] {
        lbStatus->setText(lbStatus->fontMetrics().elidedText(text, Qt::ElideMiddle, std::max(200, lbStatus->width())));
        if (kind == 5) {
            btnStop->setEnabled(false);
            ggProgress->setValue(0);
        } else if (kind >= 1 && kind <= 4 && total > 0) {
            // Whole-number percent: 3 of 8 steps give 37. The cap keeps the bar in range if more
            // steps are done than were counted.
            ggProgress->setValue(std::min(100, done * 100 / total));
        }
        // Comes after the kind 5 branch, so a run with all its steps done ends at 100 and not at
        // the 0 set there.
        if (total > 0 && done == total)
            ggProgress->setValue(100);
    });
}

// Copies the settings out of the controls before the work starts, so the generator never reads a
// widget. The call returns when the run has ended, and the page opens only if the generator
// reports a result.
void TfrmGallery::GeneratePreview()
{
    stop_ = false;
    const TGallerySettings settings = Settings();
    TGalleryUi ui;
    ui.Progress = [this](int kind, const AnsiString& a, const AnsiString& b) { ShowProgress(kind, a, b); };
    ui.StopRequested = [this] { return stop_.load(); };
    ui.ShowError = [this](const AnsiString& caption, const AnsiString& text) {
        OnWindowThread([&] { foundation::ShowMessageDlg(foundation::kMsgError, U(QA(caption)), U(QA(text)), this); });
    };
    // While this is set, CanClose refuses to close and turns the attempt into a stop request.
    running_ = true;
    for (QPushButton* b : {BTN_Prev, BTN_End, BTN_Cancel, btnShowPreviewInBrowser}) b->setEnabled(false);
    try {
        RunWhileResponsive([&] { generator_.GeneratePreview(Files, settings, ui); });
    } catch (const std::exception& e) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", U(QA(e.what())), this);
    }
    // Lets progress updates still queued by ShowProgress reach the widgets while the run counts as
    // active.
    QCoreApplication::processEvents();
    running_ = false;
    for (QPushButton* b : {BTN_Prev, BTN_End, BTN_Cancel, btnShowPreviewInBrowser}) b->setEnabled(true);
    if (browser_ && BrowserHooks().Open && generator_.Generated())
        BrowserHooks().Open(browser_, QString::fromStdString(platform::AnsiToNativePath(generator_.PreviewPage())));
}

void TfrmGallery::ResetWizard()
{
    stop_ = false;
    tableSized_ = false;
    generator_.Reset();
    Files.Clear();
    RefreshFileList();
    started_ = 0;
    ShowPage(tsStart);
}

// Decides whether the wizard may close and does the final save on the way. Finish saves, Cancel
// first asks if started_ is 1, and then both ask whether to leave. Answering no resets the wizard
// to its start page and keeps it open.
bool TfrmGallery::CanClose()
{
    if (running_) {
        stop_ = true;
        return false;
    }
    if (closingByCancel_) {
        if (started_ == 1 && foundation::AskQuestionDlg(U(windowTitle()),
                                                        "Czy na pewno chcesz zrezygnować z zapisania bieżącej galerii?",
                                                        foundation::kAskYesNo, this) != kYes)
            return false;
    } else if (!stop_) {
        // Reached from Finish when no stop is pending. The save is called directly here, so its
        // error callback shows the dialog without OnWindowThread; the first three callbacks stay
        // empty.
        const TGalleryUi ui{{}, {}, {}, [this](const AnsiString& caption, const AnsiString& text) {
                                foundation::ShowMessageDlg(foundation::kMsgError, U(QA(caption)), U(QA(text)), this);
                            }};
        generator_.SaveGallery(Files, Settings(), ui);
    }
    // The flag returns to its cancel state before the question, so a later Esc is not taken for
    // Finish. The copy remembers how this call began, which decides on the clean-up below.
    const bool byCancel = closingByCancel_;
    closingByCancel_ = true;
    if (foundation::AskQuestionDlg("Pytanie", "Czy chcesz zakończyć pracę kreatora?", foundation::kAskYesNo, this) != kYes) {
        ResetWizard();
        return false;
    }
    if (byCancel)
        generator_.CleanUp();
    return true;
}

void TfrmGallery::BTN_EndClick()
{
    closingByCancel_ = false;
    SaveSettings();
    if (CanClose())
        accept();
}

void TfrmGallery::reject()
{
    if (CanClose())
        QDialog::reject();
}

// Ignoring the event leaves the closing to reject, so the title bar's close button leads to the
// same questions as Esc.
void TfrmGallery::closeEvent(QCloseEvent* event)
{
    event->ignore();
    reject();
}

} // namespace images::ui
