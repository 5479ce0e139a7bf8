/*
 * Shows the code-completion list beside the editor's text and turns keys and clicks into
 * callbacks. Fill copies the entries into the row model and keeps a pointer to the list for
 * type-ahead searching; the view then asks the model for the rows it paints. Keys reach the list
 * first through the event filter, which accepts, cancels, searches or leaves them to the view. The
 * panel does not insert anything itself: whoever sets OnAccept reads the current row. SizeFor
 * works from a list passed to it and does not need Fill to have run.
 */
#include "app/ui/code_insight_panel.h"

#include <algorithm>
#include <vector>
#include <QAbstractListModel>
#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/interface_language.h"
#include "app/ui/form_translation.h"
#include "documents/code_insight.h"
#include "platform/ansi_text.h"

namespace app {

namespace {

QString Q(const foundation::AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }

// What a row shows: the name of a picker in the interface language, any other caption as it is.
QString Shown(const documents::TCodeInsightItem& item) {
    const QString caption = Q(item.Caption);
    return item.CaptionIsInterfaceText ? TrText("Vorlan", caption.toUtf8().constData()) : caption;
}

// The icon of an entry's image index (the images of the entries' kinds).
QIcon IconOf(int imageIndex) {
    const char* name = nullptr;
    switch (imageIndex) {
    case documents::kImageTagName: name = "text-html"; break;
    case documents::kImageAttribute: name = "format-justify-left"; break;
    case documents::kImageEvent: name = "system-run"; break;
    case documents::kImageEntity: name = "accessories-character-map"; break;
    case documents::kImageCssColour: name = "applications-graphics"; break;
    case documents::kImageCssFile: name = "document-open"; break;
    default: break;
    }
    // An index without an icon name leaves before the cache is touched.
    if (!name) return {};
    // Looked up once per theme: a theme lookup per entry of a list of thousands is felt.
    static QHash<int, QIcon> icons;
    static QString theme;
    // The cached icons belong to one theme, so a change of theme empties the cache on the next
    // lookup.
    if (theme != QIcon::themeName()) {
        icons.clear();
        theme = QIcon::themeName();
    }
    auto it = icons.constFind(imageIndex);
    // An icon the theme lacks is stored as well, as a null icon, and is not looked up again.
    if (it == icons.constEnd()) it = icons.insert(imageIndex, QIcon::fromTheme(QString::fromLatin1(name)));
    return *it;
}

} // namespace

// The entries as the list's rows. A PHP scope's list holds a thousand entries and more, and
// the view asks only for the rows it paints: filling costs a copy of the captions, not an
// item (and its texts) per entry.
class TCodeInsightRows : public QAbstractListModel {
public:
    // The view is also the parent, so it deletes the model together with itself.
    explicit TCodeInsightRows(QListView* view) : QAbstractListModel(view), view_(view) {}

    // Copies what the rows need, so painting does not depend on the list staying alive. The begin
    // and end calls make the view drop its old rows and its current index.
    void Reset(const documents::TCodeInsightList& list) {
        beginResetModel();
        captions_.clear();
        images_.clear();
        translated_.clear();
        captions_.reserve(list.Items.size());
        images_.reserve(list.Items.size());
        for (const documents::TCodeInsightItem& item : list.Items) {
            // The size before the push is the row this item is about to get. Only translated rows
            // go into the hash, usually few beside the plain ones.
            if (item.CaptionIsInterfaceText) translated_.insert(static_cast<int>(captions_.size()), Shown(item));
            captions_.push_back(item.Caption);
            images_.push_back(item.ImageIndex);
        }
        endResetModel();
    }

    // Gives the source caption, never the translated one. The row is not checked here; TextAt
    // checks it for callers outside.
    QString Caption(int row) const { return Q(captions_[static_cast<size_t>(row)]); }
    QString ShownCaption(int row) const {
        const auto it = translated_.constFind(row);
        return it != translated_.constEnd() ? *it : Caption(row);
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        // A flat list: rows have no children, so a valid parent gives 0.
        return parent.isValid() ? 0 : static_cast<int>(captions_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount()) return {};
        switch (role) {
        case Qt::DisplayRole:
            return ShownCaption(index.row());
        case Qt::DecorationRole:
            if (const QIcon icon = IconOf(images_[static_cast<size_t>(index.row())]); !icon.isNull()) return icon;
            return {};
        case Qt::AccessibleTextRole: {
            // A screen reader says what the row shows (the caption stays the source text).
            const QString shown = ShownItemText(view_, index);
            // Answers only when the text differs from the display text; with an empty value Qt's
            // accessibility falls back to the display text.
            if (shown != ShownCaption(index.row())) return shown;
            return {};
        }
        default:
            return {};
        }
    }

private:
    QListView* view_;
    std::vector<foundation::AnsiString> captions_;
    std::vector<int> images_;
    QHash<int, QString> translated_;  // the rows whose caption is an interface text, as shown
};

// Lays out the list with the info line below it and the two buttons at the right. The callbacks
// are tested when they are used, so they may be set after construction or left empty.
TCodeInsightPanel::TCodeInsightPanel(QWidget* parent) : QFrame(parent) {
    setObjectName("PNL_CodeI");
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(1);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    LST_CodeI = new QListView(this);
    LST_CodeI->setObjectName("LST_CodeI");
    // Lets the view measure one row for all, which matters with thousands of entries.
    LST_CodeI->setUniformItemSizes(true);
    LST_CodeI->setIconSize(QSize(16, 16));
    LST_CodeI->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rows_ = new TCodeInsightRows(LST_CodeI);
    LST_CodeI->setModel(rows_);
    // The keys go to the list, which has the focus, so the panel has to watch it from outside.
    LST_CodeI->installEventFilter(this);
    connect(LST_CodeI, &QListView::doubleClicked, this, [this] {
        if (OnAccept) OnAccept();
    });
    column->addWidget(LST_CodeI);
    LBL_CIInfo = new QLabel(this);
    LBL_CIInfo->setObjectName("LBL_CIInfo");
    LBL_CIInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LBL_CIInfo->hide();
    column->addWidget(LBL_CIInfo);
    row->addLayout(column, 1);

    PNL_CodeICommands = new QFrame(this);
    PNL_CodeICommands->setObjectName("PNL_CodeICommands");
    auto* buttons = new QVBoxLayout(PNL_CodeICommands);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(1);
    BTN_CodeI_Help = new QToolButton(PNL_CodeICommands);
    BTN_CodeI_Help->setObjectName("BTN_CodeI_Help");
    BTN_CodeI_Help->setIcon(QIcon::fromTheme("help-browser"));
    BTN_CodeI_Help->setToolTip(QString::fromUtf8("Pomoc do elementu"));
    // A click on the button leaves the keyboard focus in the list, so typing goes on working.
    BTN_CodeI_Help->setFocusPolicy(Qt::NoFocus);
    connect(BTN_CodeI_Help, &QToolButton::clicked, this, [this] {
        if (OnHelp) OnHelp();
    });
    BTN_CodeI_Settings = new QToolButton(PNL_CodeICommands);
    BTN_CodeI_Settings->setObjectName("BTN_CodeI_Settings");
    BTN_CodeI_Settings->setIcon(QIcon::fromTheme("preferences-system"));
    BTN_CodeI_Settings->setToolTip(QString::fromUtf8("Ustawienia"));
    BTN_CodeI_Settings->setFocusPolicy(Qt::NoFocus);
    connect(BTN_CodeI_Settings, &QToolButton::clicked, this, [this] {
        if (OnSettings) OnSettings();
    });
    buttons->addWidget(BTN_CodeI_Help);
    buttons->addWidget(BTN_CodeI_Settings);
    buttons->addStretch(1);
    row->addWidget(PNL_CodeICommands);
    // Starts hidden; showing and placing the panel is left to its user.
    hide();
}

// Keeps the address of the list, which must stay alive and in place as long as TypeAhead may be
// called. The same list changed later needs another Fill, since the rows are copies.
void TCodeInsightPanel::Fill(const documents::TCodeInsightList& list) {
    items_ = &list;
    rows_->Reset(list);
    int selected = list.Preselected;
    // Anything outside the list, such as -1 for no preselection, selects the first row.
    if (selected < 0 || selected >= list.Count()) selected = 0;
    if (list.ScrollToTop) LST_CodeI->scrollToBottom();
    if (list.Count() > 0) {
        SelectRow(selected);
        LST_CodeI->scrollTo(rows_->index(selected), list.ScrollToTop ? QAbstractItemView::PositionAtTop
                                                                     : QAbstractItemView::EnsureVisible);
    }
    // Characters typed for the previous list must not become the start of a search in this one.
    typed_.clear();
    lastTyped_.invalidate();
}

int TCodeInsightPanel::CurrentIndex() const {
    const QModelIndex current = LST_CodeI->currentIndex();
    return current.isValid() ? current.row() : -1;
}

int TCodeInsightPanel::Count() const { return rows_->rowCount(); }

QString TCodeInsightPanel::TextAt(int row) const {
    return row >= 0 && row < Count() ? rows_->Caption(row) : QString();
}

QString TCodeInsightPanel::CurrentText() const { return TextAt(CurrentIndex()); }

// Compares source captions from the top, so the first of equal captions wins; -1 means none.
int TCodeInsightPanel::RowOf(const QString& caption) const {
    for (int row = 0; row < Count(); ++row)
        if (rows_->Caption(row) == caption) return row;
    return -1;
}

void TCodeInsightPanel::SelectRow(int row) {
    // A row outside the list is ignored and the selection stays as it was.
    if (row < 0 || row >= Count()) return;
    LST_CodeI->setCurrentIndex(rows_->index(row));
}

// Finds the width of the widest caption without laying out each one, then adds the button column.
// A caption needs its text width plus 45 plus the scroll bar; the list is at least 65 wide unless
// maxWidth is smaller. maxWidth limits the list part, not the buttons.
QSize TCodeInsightPanel::SizeFor(const documents::TCodeInsightList& list, int maxWidth) const {
    const QFontMetrics metrics(LST_CodeI->font());
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int width = 65;
    // Widths hold for one font only, so a new font drops them together with the character
    // advances. The limit of 50000 keeps the cache from growing without end.
    if (widthsFont_ != LST_CodeI->font() || captionWidths_.size() > 50000) {
        captionWidths_.clear();
        widthsFont_ = LST_CodeI->font();
        asciiKnown_ = false;
    }
    // Measuring a caption costs a text layout, and a PHP list holds thousands of entries:
    // widths are kept per font, and a caption of plain ASCII characters is measured only
    // while the sum of its characters' advances (and a pixel each for rounding and kerning)
    // could still beat the widest caption so far.
    const auto measured = [&](const QString& caption) {
        auto it = captionWidths_.constFind(caption);
        if (it == captionWidths_.constEnd()) it = captionWidths_.insert(caption, metrics.horizontalAdvance(caption));
        return *it;
    };
    const auto plain = [](const foundation::AnsiString& text) {
        // Leaves out "&" because a reference is decoded for display, so its characters would not
        // be the ones shown.
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != '&'; });
    };
    if (!asciiKnown_) {
        for (char c = 0x20; c < 0x7F; ++c) asciiAdvances_[static_cast<size_t>(c - 0x20)] = metrics.horizontalAdvance(QChar(c));
        asciiKnown_ = true;
    }
    std::vector<std::pair<int, const foundation::AnsiString*>> ascii;  // the most a caption can be, the caption
    ascii.reserve(list.Items.size());
    for (const documents::TCodeInsightItem& item : list.Items) {
        if (item.CaptionIsInterfaceText) {
            width = std::max(width, measured(Shown(item)) + 45 + scrollBar);
        } else if (plain(item.Caption)) {
            int most = 1;
            // An upper limit, not the real width: three characters of 7 pixels give 1 + 3 * 8 =
            // 25.
            for (const char c : item.Caption) most += asciiAdvances_[static_cast<size_t>(c - 0x20)] + 1;
            ascii.emplace_back(most, &item.Caption);
        } else {
            width = std::max(width, measured(Q(item.Caption)) + 45 + scrollBar);
        }
    }
    // Largest limit first, so the first caption that cannot beat the width proves the same for all
    // after it.
    std::sort(ascii.begin(), ascii.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [most, caption] : ascii) {
        // With a scroll bar of 15 and a width of 200 so far, a limit of 130 needs at most 190, and
        // the loop stops. It also stops once maxWidth is reached, as wider captions would be cut
        // to it anyway.
        if (width >= maxWidth || most + 45 + scrollBar <= width) break;
        width = std::max(width, measured(QString::fromLatin1(caption->data(), static_cast<int>(caption->size()))) + 45 + scrollBar);
    }
    width = std::min(width, maxWidth);
    int panelWidth = width + PNL_CodeICommands->sizeHint().width();
    // A narrow panel is widened by 120, not raised to 120: 90 becomes 210, while 120 stays.
    if (panelWidth < 120) panelWidth += 120;
    // 25 pixels per entry and 25 more: three entries give 100, seven give 200, and from eight on
    // it stays at 200.
    const int height = list.Count() < 8 ? 25 * list.Count() + 25 : 200;
    return {panelWidth, height};
}

void TCodeInsightPanel::SetInfoText(const QString& text) {
    LBL_CIInfo->setText(text);
    // An empty text hides the line, and the layout gives its room back to the list.
    LBL_CIInfo->setVisible(!text.isEmpty());
}

// Gathers characters typed at most a second apart into one upper-case prefix: "d" and then "i"
// search for "DI". After a longer pause the prefix starts anew.
void TCodeInsightPanel::TypeAhead(QChar c) {
    if (!items_) return;
    if (!lastTyped_.isValid() || lastTyped_.elapsed() > 1000) typed_.clear();
    typed_ += c.toUpper();
    lastTyped_.start();
    const int index = items_->FindTyped(platform::QStringToAnsi(typed_));
    // Without a match the selection stays, but the character remains in the prefix until the pause
    // or the next Fill.
    if (index >= 0) {
        SelectRow(index);
        LST_CodeI->scrollTo(rows_->index(index));
    }
}

// Returning true keeps a key from the list, returning false hands it on.
bool TCodeInsightPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != LST_CodeI || event->type() != QEvent::KeyPress) return QFrame::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Left:
        // The argument tells the two keys apart: true for Left, false for Escape.
        if (OnCancel) OnCancel(key->key() == Qt::Key_Left);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Right:
        if (OnAccept) OnAccept();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // The list moves its selection by itself with these keys.
        return false;
    default:
        break;
    }
    const QString text = key->text();
    // The blank needs its own test because isPrint accepts it. Control characters, as Ctrl with a
    // letter gives, are not printable and go on to the list.
    if (text.size() == 1 && text[0].isPrint() && text[0] != QChar(' ')) {
        TypeAhead(text[0]);
        return true;
    }
    return false;
}

} // namespace app
