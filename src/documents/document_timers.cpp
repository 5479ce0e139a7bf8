// The autosave and outside-change timers.
#include "documents/document_timers.h"

#include <algorithm>

#include <QTimer>

#include "documents/file_objects.h"
#include "foundation/global_options.h"

namespace documents {

// Two timers drive a document list, one for autosaving and one for noticing changes made outside.
// ApplySettings takes periods and on/off states from the global options, and CheckNow runs a
// single check while its timer is halted. Shutdown sets a flag that the autosave handler,
// ApplySettings and CheckNow test first, so a late tick or settings change has no effect.
TDocumentTimers::TDocumentTimers(TFileObjects& list)
    : list_(list), autosave_(std::make_unique<QTimer>()), check_(std::make_unique<QTimer>())
{
    QObject::connect(autosave_.get(), &QTimer::timeout, [this] {
        if (!shutdown_)
            list_.AutosaveDocuments();
    });
    QObject::connect(check_.get(), &QTimer::timeout, [this] { CheckNow(); });
    ApplySettings();
}

TDocumentTimers::~TDocumentTimers() = default;

void TDocumentTimers::ApplySettings()
{
    autosave_->stop();
    check_->stop();
    if (shutdown_)
        return;
    // Periods below one unit would run the timers back to back.
    autosave_->setInterval(std::max(1, foundation::Autosave_interval) * 60 * 1000);
    check_->setInterval(std::max(1, foundation::NotifyOnChangeOutsideInterval) * 1000);
    if (foundation::Autosave)
        autosave_->start();
    if (foundation::NotifyOnChangeOutside)
        check_->start();
}

void TDocumentTimers::Shutdown()
{
    shutdown_ = true;
    autosave_->stop();
    check_->stop();
}

void TDocumentTimers::CheckNow()
{
    // A check whose question is open is not joined by a second one.
    if (shutdown_ || checking_)
        return;
    checking_ = true;
    check_->stop();
    // The destructor runs however the check ends, also by an exception, so checking_ cannot stay
    // true and block later checks. It reads shutdown_ and the option again because either may have
    // changed meanwhile.
    struct Restart {
        TDocumentTimers& self;
        ~Restart()
        {
            self.checking_ = false;
            if (!self.shutdown_ && foundation::NotifyOnChangeOutside)
                self.check_->start();
        }
    } restart{*this};
    list_.CheckExternalChanges();
}

bool TDocumentTimers::AutosaveActive() const { return autosave_->isActive(); }
bool TDocumentTimers::CheckActive() const { return check_->isActive(); }

} // namespace documents
