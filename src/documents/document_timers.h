// The two timers of the document list: autosave (Editor/Autosave, every
// Editor/Autosave_interval minutes) and the outside-change check
// (Editor/NotifyOnChangeOutside, every Editor/NotifyOnChangeOutsideInterval seconds),
// which is stopped while it runs so that its question never piles up.
#pragma once

#include <memory>

class QTimer;

namespace documents {

class TFileObjects;

class TDocumentTimers {
public:
    explicit TDocumentTimers(TFileObjects& list);
    ~TDocumentTimers();
    TDocumentTimers(const TDocumentTimers&) = delete;
    TDocumentTimers& operator=(const TDocumentTimers&) = delete;

    // Starts or stops each timer by the settings now in memory (after the settings load
    // and after the settings dialog).
    void ApplySettings();
    // Once the main window is being destroyed neither timer does anything.
    void Shutdown();
    // The outside-change check at once (the timer's work): the timer is stopped while it
    // runs and started again afterwards; a call while a check runs does nothing.
    void CheckNow();
    bool AutosaveActive() const;
    bool CheckActive() const;

private:
    TFileObjects& list_;
    std::unique_ptr<QTimer> autosave_, check_;
    bool shutdown_ = false;
    bool checking_ = false;
};

} // namespace documents
