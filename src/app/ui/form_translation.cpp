// FormTranslation: looking up the forms' texts and keeping their Polish sources.
#include "app/ui/form_translation.h"

#include <algorithm>


#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QFile>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QIdentityProxyModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStylePainter>
#include <QTabBar>
#include <QTableWidget>
#include <QToolBox>
#include <QTreeWidget>
#include <QWizardPage>

#include <vector>

#include "app/interface_language.h"

namespace app {

namespace {

constexpr char kLanguageMark[] = "_vtr_lang";
// Widgets that show the user's own names, never looked up.
constexpr char kNamesMark[] = "_vtr_names";

// A text of the translation with placeholders, as a pattern over finished texts.
struct TTextPattern {
    QString source;
    QRegularExpression pattern;
    QStringList placeholders; // in the order they stand in the source
    QStringList pieces;       // the fixed texts around the placeholders, first to last
};

// What the pattern's match needs of a text, cheaply: most texts fail here, so that the
// expression is neither compiled nor run for them.
bool MayMatch(const TTextPattern& p, const QString& text) {
    if (p.pieces.isEmpty()) return true;
    if (!text.startsWith(p.pieces.front()) || !text.endsWith(p.pieces.back())) return false;
    for (qsizetype i = 1; i + 1 < p.pieces.size(); ++i)
        if (!text.contains(p.pieces[i])) return false;
    return true;
}

struct TPatterns {
    std::vector<TTextPattern> all;
    QHash<QString, std::vector<int>> byStart; // the first two letters of the fixed start
    std::vector<int> open;                    // patterns that start with a placeholder
};

const QRegularExpression& PlaceholderExpr() {
    static const QRegularExpression expr(QStringLiteral("%(?:[1-9]|L[1-9]|s|d|u)"));
    return expr;
}

QString Unescape(const QString& line) {
    QString out;
    out.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c != u'\\' || i + 1 == line.size()) {
            out += c;
            continue;
        }
        const QChar n = line[++i];
        out += n == u'n' ? QChar(u'\n') : n == u'r' ? QChar(u'\r') : n == u't' ? QChar(u'\t') : n;
    }
    return out;
}

TPatterns LoadPatterns() {
    TPatterns result;
    QFile file(QStringLiteral(":/translations/form_templates.txt"));
    if (!file.open(QIODevice::ReadOnly)) return result;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        TTextPattern p;
        p.source = Unescape(line);
        QString expr = QStringLiteral("^");
        qsizetype at = 0;
        auto it = PlaceholderExpr().globalMatch(p.source);
        while (it.hasNext()) {
            const auto m = it.next();
            p.pieces << p.source.mid(at, m.capturedStart() - at);
            expr += QRegularExpression::escape(p.pieces.back());
            expr += QStringLiteral("(.*?)");
            p.placeholders << m.captured();
            at = m.capturedEnd();
        }
        if (p.placeholders.isEmpty()) continue;
        p.pieces << p.source.mid(at);
        expr += QRegularExpression::escape(p.pieces.back()) + QStringLiteral("$");
        p.pattern.setPattern(expr);
        p.pattern.setPatternOptions(QRegularExpression::DotMatchesEverythingOption);
        const int index = static_cast<int>(result.all.size());
        const qsizetype fixed = p.source.indexOf(PlaceholderExpr());
        if (fixed >= 2)
            result.byStart[p.source.left(2)].push_back(index);
        else
            result.open.push_back(index);
        result.all.push_back(std::move(p));
    }
    // "Znaleziono %d %s." also matches what "Znaleziono %d %s szukanego tekstu." makes, and
    // would leave the words of its argument untranslated: the pattern with the most fixed
    // text is tried first.
    auto fixedLength = [&result](int index) {
        qsizetype n = 0;
        for (const QString& piece : result.all[static_cast<size_t>(index)].pieces) n += piece.size();
        return n;
    };
    auto mostFixedFirst = [&fixedLength](std::vector<int>& indexes) {
        std::stable_sort(indexes.begin(), indexes.end(),
                         [&fixedLength](int a, int b) { return fixedLength(a) > fixedLength(b); });
    };
    for (auto bucket = result.byStart.begin(); bucket != result.byStart.end(); ++bucket) mostFixedFirst(*bucket);
    mostFixedFirst(result.open);
    return result;
}

// Pieces of texts the code joins with names, longest first.
QStringList LoadFragments() {
    QStringList result;
    QFile file(QStringLiteral(":/translations/form_fragments.txt"));
    if (!file.open(QIODevice::ReadOnly)) return result;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts))
        result << Unescape(line);
    return result;
}

const QStringList& Fragments() {
    static const QStringList fragments = LoadFragments();
    return fragments;
}

bool HasPolishLetter(const QString& text) {
    static const QString letters = QString::fromUtf8("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    for (const QChar c : text)
        if (c.unicode() > 0x7F && letters.contains(c)) return true;
    return false;
}

const TPatterns& Patterns() {
    static const TPatterns patterns = LoadPatterns();
    return patterns;
}

QString TranslateExact(const QString& source) {
    const QByteArray utf8 = source.toUtf8();
    return QCoreApplication::translate(kFormsContext, utf8.constData());
}

QString TranslateArgument(const QString& argument);

// The English form of a text with placeholders, its arguments put back where they stand.
bool TranslateByPattern(const TTextPattern& p, const QString& text, QString& out) {
    if (!MayMatch(p, text)) return false;
    const auto m = p.pattern.match(text);
    if (!m.hasMatch()) return false;
    const QByteArray sourceUtf8 = p.source.toUtf8();
    QString translated = QCoreApplication::translate(kFormsContext, sourceUtf8.constData());
    if (translated == p.source) return false;
    // Numbered placeholders by their number, the printf ones in their order.
    QString result;
    qsizetype at = 0;
    int sequential = 0;
    auto it = PlaceholderExpr().globalMatch(translated);
    while (it.hasNext()) {
        const auto pm = it.next();
        result += translated.mid(at, pm.capturedStart() - at);
        const QString name = pm.captured();
        qsizetype index = -1;
        if (name.back().isDigit()) {
            index = p.placeholders.indexOf(name);
        } else {
            int seen = 0;
            for (qsizetype k = 0; k < p.placeholders.size(); ++k)
                if (!p.placeholders[k].back().isDigit() && seen++ == sequential) {
                    index = k;
                    break;
                }
            ++sequential;
        }
        // An argument that is itself a designed text (a tool's name, a state, a checker's
        // message with its own argument) is translated too.
        result += index >= 0 ? TranslateArgument(m.captured(static_cast<int>(index) + 1)) : name;
        at = pm.capturedEnd();
    }
    result += translated.mid(at);
    out = result;
    return true;
}

// A text through the translation's texts with placeholders.
bool TranslateByPatterns(const QString& source, QString& out) {
    const TPatterns& patterns = Patterns();
    if (source.size() >= 2) {
        const auto bucket = patterns.byStart.constFind(source.left(2));
        if (bucket != patterns.byStart.cend())
            for (int index : *bucket)
                if (TranslateByPattern(patterns.all[static_cast<size_t>(index)], source, out)) return true;
    }
    for (int index : patterns.open)
        if (TranslateByPattern(patterns.all[static_cast<size_t>(index)], source, out)) return true;
    return false;
}

// Arguments are mostly names and data: beyond an exact text only Polish ones are matched
// against the texts with placeholders (each argument is shorter than its text).
QString TranslateArgument(const QString& argument) {
    const QString exact = TranslateExact(argument);
    if (exact != argument || !HasPolishLetter(argument)) return exact;
    QString out;
    return TranslateByPatterns(argument, out) ? out : argument;
}

bool PolishActive() { return ActiveLanguage() == 1; }

// Sets one text to the active language, keeping its Polish source beside it: a text the
// program changed since is taken as the new source.
template <class Get, class Set>
void Apply(QObject* object, const QByteArray& key, Get get, Set set) {
    const QString current = get();
    const QByteArray sourceKey = "_vtr_s_" + key;
    const QByteArray shownKey = "_vtr_d_" + key;
    const QVariant storedSource = object->property(sourceKey.constData());
    if (current.isEmpty() && !storedSource.isValid()) return;
    const bool unchanged = storedSource.isValid() && object->property(shownKey.constData()).toString() == current;
    const QString source = unchanged ? storedSource.toString() : current;
    const QString wanted = TranslateFormText(source);
    if (wanted != current) set(wanted);
    if (wanted != source || storedSource.isValid()) {
        object->setProperty(sourceKey.constData(), source);
        object->setProperty(shownKey.constData(), wanted);
    }
}

// The text a tool button shows for an action when no icon text was given, as the toolkit
// derives it: without ellipses and mnemonic marks ("&&" leaves one "&"), trimmed.
QString DerivedIconText(const QString& text) {
    QString out = text;
    out.remove(QStringLiteral("..."));
    for (qsizetype i = 0; i < out.size(); ++i)
        if (out.at(i) == u'&') out.remove(i, 1);
    return out.trimmed();
}

void ApplyAction(QAction* action) {
    if (action->isSeparator()) return;
    // A short caption of its own ("Wstaw" for "Wstaw znacznik z inspektora") is shown by text-
    // only tool buttons: translated too, and only when given, so that it keeps following the text.
    const bool ownIconText = action->iconText() != DerivedIconText(action->text());
    Apply(action, "text", [&] { return action->text(); }, [&](const QString& t) { action->setText(t); });
    if (ownIconText)
        Apply(action, "icon", [&] { return action->iconText(); }, [&](const QString& t) { action->setIconText(t); });
    Apply(action, "tip", [&] { return action->toolTip(); }, [&](const QString& t) { action->setToolTip(t); });
    Apply(action, "status", [&] { return action->statusTip(); }, [&](const QString& t) { action->setStatusTip(t); });
}

// An item's text as shown: items are often data (file names, tags), so beyond an exact
// text of the translation only texts with Polish letters are matched against patterns.
// Remembered per language: views ask for the same texts at every paint.
QString ShownItem(const QString& source) {
    static QHash<QString, QString> cache;
    static int cachedLanguage = 0;
    if (PolishActive() || source.isEmpty()) return source;
    if (cachedLanguage != ActiveLanguage()) {
        cache.clear();
        cachedLanguage = ActiveLanguage();
    }
    const auto known = cache.constFind(source);
    if (known != cache.cend()) return *known;
    QString shown = TranslateExact(source);
    if (shown == source && HasPolishLetter(source)) shown = TranslateFormText(source);
    // A file dialog's filter: its designed description followed by the masks it offers.
    static const QRegularExpression filter(QStringLiteral(R"(^(.*\S) (\((?:\*[^()]*)?\))$)"));
    if (shown == source) {
        const auto m = filter.match(source);
        if (m.hasMatch()) {
            const QString description = TranslateExact(m.captured(1));
            if (description != m.captured(1)) shown = description + u' ' + m.captured(2);
        }
    }
    if (cache.size() > 20000) cache.clear();
    cache.insert(source, shown);
    return shown;
}

// The view's model with its texts in the interface language; the data stays the source,
// so the code that reads or compares item texts keeps seeing Polish.
class TShownModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        QVariant value = QIdentityProxyModel::data(index, role);
        if ((role == Qt::DisplayRole || role == Qt::ToolTipRole) && value.typeId() == QMetaType::QString)
            return ShownItem(value.toString());
        return value;
    }
};

// Paints through the view's own delegate, handing it the translated texts; editing and
// clicks go to the real items.
class TShownDelegate : public QAbstractItemDelegate {
public:
    TShownDelegate(QAbstractItemView* view, QAbstractItemDelegate* inner)
        : QAbstractItemDelegate(view), inner_(inner), shown_(new TShownModel(this)) {
        connect(inner, &QAbstractItemDelegate::commitData, this, &QAbstractItemDelegate::commitData);
        connect(inner, &QAbstractItemDelegate::closeEditor, this, &QAbstractItemDelegate::closeEditor);
        connect(inner, &QAbstractItemDelegate::sizeHintChanged, this, [this](const QModelIndex& index) {
            emit sizeHintChanged(index.model() == shown_ ? shown_->mapToSource(index) : index);
        });
    }

    QModelIndex Shown(const QModelIndex& index) const {
        if (PolishActive() || !index.isValid()) return index;
        auto* model = const_cast<QAbstractItemModel*>(index.model());
        if (shown_->sourceModel() != model) shown_->setSourceModel(model);
        return shown_->mapFromSource(index);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        inner_->paint(painter, option, Shown(index));
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return inner_->sizeHint(option, Shown(index));
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return inner_->createEditor(parent, option, index);
    }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override { inner_->destroyEditor(editor, index); }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override { inner_->setEditorData(editor, index); }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        inner_->setModelData(editor, model, index);
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        inner_->updateEditorGeometry(editor, option, index);
    }
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        return inner_->editorEvent(event, model, option, index);
    }
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        return inner_->helpEvent(event, view, option, Shown(index));
    }
    QList<int> paintingRoles() const override { return inner_->paintingRoles(); }

private:
    QPointer<QAbstractItemDelegate> inner_;
    TShownModel* shown_;
};

// Only Qt's own delegates are wrapped: a delegate of ours may rely on the model it is given.
bool PlainDelegate(const QAbstractItemDelegate* delegate) {
    if (!delegate) return false;
    const QByteArray name = delegate->metaObject()->className();
    return name == "QStyledItemDelegate" || name == "QItemDelegate" || name == "QComboBoxDelegate" ||
           name == "QComboMenuDelegate";
}

// What a screen reader hears of an item is the model's accessible text, else its data: the
// data stays the Polish source, so the text the view shows is put beside it as the
// accessible text. Only Qt's own item models keep any role (a model of ours may take any
// role for its data).
bool KeepsAnyRole(const QAbstractItemModel* model) {
    const QByteArray name = model->metaObject()->className();
    return name == "QStandardItemModel" || name == "QTreeModel" || name == "QListModel" || name == "QTableModel";
}

void SpeakItem(QAbstractItemModel* model, const QModelIndex& index) {
    const QVariant display = index.data(Qt::DisplayRole);
    QVariant wanted;
    if (!PolishActive() && display.typeId() == QMetaType::QString) {
        const QString source = display.toString();
        const QString shown = ShownItem(source);
        if (shown != source) wanted = shown;
    }
    if (index.data(Qt::AccessibleTextRole) == wanted) return;
    // No item-changed signal for the code: the item's data is the same.
    const QSignalBlocker quiet(model);
    model->setData(index, wanted, Qt::AccessibleTextRole);
}

void SpeakRows(QAbstractItemModel* model, const QModelIndex& parent, int first, int last) {
    const int columns = model->columnCount(parent);
    for (int row = first; row <= last; ++row)
        for (int column = 0; column < columns; ++column) {
            const QModelIndex index = model->index(row, column, parent);
            SpeakItem(model, index);
            if (column == 0 && model->hasChildren(index)) SpeakRows(model, index, 0, model->rowCount(index) - 1);
        }
}

constexpr char kSpokenMark[] = "_vtr_spoken";

void SpeakItemsTranslated(QAbstractItemView* view) {
    QAbstractItemModel* model = view->model();
    if (!model || !KeepsAnyRole(model)) return;
    const bool hooked = model->property(kSpokenMark).toBool();
    // In Polish the items need nothing unless they were given English before.
    if (PolishActive() && !hooked) return;
    if (!hooked) {
        model->setProperty(kSpokenMark, true);
        QObject::connect(model, &QAbstractItemModel::rowsInserted, model,
                         [model](const QModelIndex& parent, int first, int last) { SpeakRows(model, parent, first, last); });
        QObject::connect(model, &QAbstractItemModel::dataChanged, model,
                         [model](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                             if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole)) return;
                             for (int row = from.row(); row <= to.row(); ++row)
                                 for (int column = from.column(); column <= to.column(); ++column)
                                     SpeakItem(model, model->index(row, column, from.parent()));
                         });
    }
    SpeakRows(model, {}, 0, model->rowCount() - 1);
}

void ShowItemsTranslated(QAbstractItemView* view) {
    SpeakItemsTranslated(view);
    QAbstractItemDelegate* delegate = view->itemDelegate();
    if (dynamic_cast<TShownDelegate*>(delegate)) {
        view->viewport()->update();
        return;
    }
    if (!PlainDelegate(delegate) || PolishActive()) return;
    view->setItemDelegate(new TShownDelegate(view, delegate));
    view->viewport()->update();
}

// QComboBox fills its style option in a protected member; reached through its own type.
struct TComboOption : QComboBox {
    static void Fill(const QComboBox* combo, QStyleOptionComboBox* option) {
        (combo->*(&TComboOption::initStyleOption))(option);
    }
};

// Paints a closed, fixed-list combo box with its current item in the interface language, as
// QComboBox paints itself (an editable one shows its text in its line edit, which is data).
class TComboPainter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || PolishActive()) return false;
        auto* combo = qobject_cast<QComboBox*>(watched);
        if (!combo || combo->isEditable() || combo->currentIndex() < 0) return false;
        const QString text = combo->currentText();
        const QString shown = ShownItem(text);
        if (shown == text) return false;
        QStylePainter painter(combo);
        painter.setPen(combo->palette().color(QPalette::Text));
        QStyleOptionComboBox option;
        TComboOption::Fill(combo, &option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        option.currentText = shown;
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
        return true;
    }
};

// What a screen reader hears of a closed combo box: Qt's own interface names it here by its
// current item's data; this one by the item as shown, and otherwise does as Qt's does (the
// list and the line edit as its children, the action that opens the list).
class TAccessibleCombo : public QAccessibleWidget {
public:
    explicit TAccessibleCombo(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name || t == QAccessible::Value) {
            const QString shown = ShownComboText(Combo());
            if (!shown.isEmpty()) return shown;
        }
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return Combo()->isEditable() && Combo()->lineEdit() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0) return QAccessible::queryAccessibleInterface(Combo()->view());
        if (index == 1 && childCount() == 2) return QAccessible::queryAccessibleInterface(Combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        if (child->object() == Combo()->view()) return 0;
        if (childCount() == 2 && child->object() == Combo()->lineEdit()) return 1;
        return -1;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    QString localizedActionDescription(const QString& action) const override {
        if (action == showMenuAction() || action == pressAction())
            return QComboBox::tr("Open the combo box selection popup");
        return {};
    }
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) return;
        if (Combo()->view()->isVisible())
            Combo()->hidePopup();
        else
            Combo()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* AccessibleComboFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QComboBox")) return nullptr;
    auto* combo = qobject_cast<QComboBox*>(object);
    return combo ? new TAccessibleCombo(combo) : nullptr;
}

void ShowComboTranslated(QComboBox* combo) {
    static TComboPainter* painter = new TComboPainter(qApp);
    if (!combo->property("_vtr_combo").toBool()) {
        combo->setProperty("_vtr_combo", true);
        combo->installEventFilter(painter);
    }
    ShowItemsTranslated(combo->view());
    combo->update();
}

void ApplyWidget(QWidget* w) {
    Apply(w, "tip", [&] { return w->toolTip(); }, [&](const QString& t) { w->setToolTip(t); });
    Apply(w, "status", [&] { return w->statusTip(); }, [&](const QString& t) { w->setStatusTip(t); });
    if (w->isWindow() || qobject_cast<QDockWidget*>(w))
        Apply(w, "title", [&] { return w->windowTitle(); }, [&](const QString& t) { w->setWindowTitle(t); });
    if (auto* label = qobject_cast<QLabel*>(w)) {
        Apply(w, "text", [&] { return label->text(); }, [&](const QString& t) { label->setText(t); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        Apply(w, "text", [&] { return button->text(); }, [&](const QString& t) { button->setText(t); });
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        Apply(w, "text", [&] { return group->title(); }, [&](const QString& t) { group->setTitle(t); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        Apply(w, "hint", [&] { return edit->placeholderText(); }, [&](const QString& t) { edit->setPlaceholderText(t); });
    } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        Apply(w, "suffix", [&] { return spin->suffix(); }, [&](const QString& t) { spin->setSuffix(t); });
        Apply(w, "prefix", [&] { return spin->prefix(); }, [&](const QString& t) { spin->setPrefix(t); });
    } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
        for (int i = 0; i < tabs->count(); ++i) {
            Apply(w, "tab" + QByteArray::number(i), [&] { return tabs->tabText(i); },
                  [&](const QString& t) { tabs->setTabText(i, t); });
            Apply(w, "tabtip" + QByteArray::number(i), [&] { return tabs->tabToolTip(i); },
                  [&](const QString& t) { tabs->setTabToolTip(i, t); });
        }
    } else if (auto* box = qobject_cast<QToolBox*>(w)) {
        for (int i = 0; i < box->count(); ++i)
            Apply(w, "item" + QByteArray::number(i), [&] { return box->itemText(i); },
                  [&](const QString& t) { box->setItemText(i, t); });
    } else if (auto* menu = qobject_cast<QMenu*>(w)) {
        Apply(w, "text", [&] { return menu->title(); }, [&](const QString& t) { menu->setTitle(t); });
    } else if (auto* page = qobject_cast<QWizardPage*>(w)) {
        Apply(w, "text", [&] { return page->title(); }, [&](const QString& t) { page->setTitle(t); });
        Apply(w, "sub", [&] { return page->subTitle(); }, [&](const QString& t) { page->setSubTitle(t); });
    } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
        // The column names a form gave its item model; other models' headers are data
        // (a query's columns) or translated by their own model.
        if (auto* model = qobject_cast<QStandardItemModel*>(header->model()))
            for (int i = 0; i < model->columnCount() && header->orientation() == Qt::Horizontal; ++i)
                Apply(w, "hdr" + QByteArray::number(i), [&] { return model->headerData(i, Qt::Horizontal).toString(); },
                      [&](const QString& t) { model->setHeaderData(i, Qt::Horizontal, t); });
    } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        if (QTreeWidgetItem* header = tree->headerItem())
            for (int i = 0; i < header->columnCount(); ++i)
                Apply(w, "hdr" + QByteArray::number(i), [&] { return header->text(i); },
                      [&](const QString& t) { header->setText(i, t); });
    } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
        for (int i = 0; i < table->columnCount(); ++i)
            if (QTableWidgetItem* item = table->horizontalHeaderItem(i))
                Apply(w, "hdr" + QByteArray::number(i), [&] { return item->text(); },
                      [&](const QString& t) { item->setText(t); });
        for (int i = 0; i < table->rowCount(); ++i)
            if (QTableWidgetItem* item = table->verticalHeaderItem(i))
                Apply(w, "vhdr" + QByteArray::number(i), [&] { return item->text(); },
                      [&](const QString& t) { item->setText(t); });
    }
    if (auto* combo = qobject_cast<QComboBox*>(w))
        ShowComboTranslated(combo);
    else if (auto* view = qobject_cast<QAbstractItemView*>(w))
        ShowItemsTranslated(view);
    for (QAction* action : w->actions()) ApplyAction(action);
}

// The texts a shown widget may be given again while it stays open.
void ApplyChangedText(QWidget* w, QEvent::Type type) {
    if (type == QEvent::ToolTipChange) {
        Apply(w, "tip", [&] { return w->toolTip(); }, [&](const QString& t) { w->setToolTip(t); });
    } else if (type == QEvent::WindowTitleChange) {
        if (w->isWindow() || qobject_cast<QDockWidget*>(w))
            Apply(w, "title", [&] { return w->windowTitle(); }, [&](const QString& t) { w->setWindowTitle(t); });
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        Apply(w, "text", [&] { return label->text(); }, [&](const QString& t) { label->setText(t); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        Apply(w, "text", [&] { return button->text(); }, [&](const QString& t) { button->setText(t); });
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        Apply(w, "text", [&] { return group->title(); }, [&](const QString& t) { group->setTitle(t); });
    }
}

// The forms that rebuild texts of their own, told once per change of the language.
struct TLanguageFollower {
    QPointer<QObject> context;
    std::function<void()> refresh;
};

std::vector<TLanguageFollower>& Followers() {
    static std::vector<TLanguageFollower> followers;
    return followers;
}

void TellFollowers() {
    auto& followers = Followers();
    std::erase_if(followers, [](const TLanguageFollower& f) { return f.context.isNull(); });
    // A refresh may add followers: call the ones known now.
    const std::vector<TLanguageFollower> now = followers;
    for (const TLanguageFollower& f : now)
        if (!f.context.isNull()) f.refresh();
}

class TFormTranslator : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (type == QEvent::Paint || type == QEvent::WindowTitleChange || type == QEvent::ToolTipChange) {
            // A text the form set after it was shown, put into the language before it is seen.
            if (!PolishActive() && watched->isWidgetType() && watched->property(kLanguageMark).isValid())
                ApplyChangedText(static_cast<QWidget*>(watched), type);
            return false;
        }
        if (type != QEvent::Show && type != QEvent::LanguageChange) return false;
        if (watched == qApp) {
            TellFollowers();
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        if (type == QEvent::LanguageChange ? widget->isWindow()
                                           : widget->property(kLanguageMark).toInt() != ActiveLanguage())
            TranslateWidgetTree(widget);
        else if (type == QEvent::Show && !PolishActive() && qobject_cast<QMenu*>(widget))
            // A menu filled anew as it opens shows new items (and submenus) each time.
            TranslateWidgetTree(widget);
        return false;
    }
};

} // namespace

QString TranslateFormText(const QString& source) {
    if (PolishActive() || source.isEmpty()) return source;
    const QString exact = TranslateExact(source);
    if (exact != source) return exact;
    // The sources keep Windows line ends; a form may show the text with plain ones.
    if (source.contains(u'\n') && !source.contains(u'\r')) {
        QString windows = source;
        windows.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        QString english = TranslateExact(windows);
        if (english != windows) return english.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    QString out;
    const bool byPattern = TranslateByPatterns(source, out);
    if (byPattern && !HasPolishLetter(out)) return out;
    // A message joined in the code from pieces and names: each known piece translated. A
    // short text with a placeholder ("Plik %1") may have matched such a message whole and
    // left its rest Polish: the pieces win when they translate all of it.
    if (HasPolishLetter(source)) {
        QString joined = source;
        bool changed = false;
        for (const QString& piece : Fragments()) {
            QString english = TranslateExact(piece);
            if (english == piece) continue;
            if (joined.contains(piece)) {
                joined.replace(piece, english);
                changed = true;
            } else if (piece.contains(u'\r')) {
                // A message box may show the piece with plain line ends.
                QString plain = piece;
                plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                if (!joined.contains(plain)) continue;
                joined.replace(plain, english.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
                changed = true;
            }
        }
        if (changed && (!byPattern || !HasPolishLetter(joined))) return joined;
    }
    if (byPattern) return out;
    // Blanks around a text only place it.
    const QString trimmed = source.trimmed();
    if (!trimmed.isEmpty() && trimmed.size() != source.size()) {
        const QString inner = TranslateFormText(trimmed);
        if (inner != trimmed) {
            const qsizetype lead = source.indexOf(trimmed);
            return source.left(lead) + inner + source.mid(lead + trimmed.size());
        }
    }
    return source;
}

void TranslateWidgetTree(QWidget* root) {
    if (!root) return;
    const int language = ActiveLanguage();
    root->setProperty(kLanguageMark, language);
    if (!root->property(kNamesMark).toBool()) ApplyWidget(root);
    const auto children = root->findChildren<QWidget*>();
    for (QWidget* child : children) {
        child->setProperty(kLanguageMark, language);
        if (!child->property(kNamesMark).toBool()) ApplyWidget(child);
    }
}

void MarkTranslated(QWidget* root) {
    if (!root) return;
    const int language = ActiveLanguage();
    root->setProperty(kLanguageMark, language);
    root->setProperty(kNamesMark, true);
    for (QWidget* child : root->findChildren<QWidget*>()) {
        child->setProperty(kLanguageMark, language);
        child->setProperty(kNamesMark, true);
    }
}

QString ShownItemText(const QAbstractItemView* view, const QModelIndex& index) {
    const QString data = index.data(Qt::DisplayRole).toString();
    auto* shown = view ? dynamic_cast<TShownDelegate*>(view->itemDelegate()) : nullptr;
    return shown ? shown->Shown(index).data(Qt::DisplayRole).toString() : data;
}

QString ShownComboText(const QComboBox* combo) {
    if (combo->isEditable() || combo->currentIndex() < 0 || !combo->property("_vtr_combo").toBool())
        return combo->currentText();
    return ShownItem(combo->currentText());
}

void WhenLanguageChanges(QObject* context, std::function<void()> refresh) {
    Followers().push_back({QPointer<QObject>(context), std::move(refresh)});
}

void InstallFormTranslation() {
    static TFormTranslator* translator = nullptr;
    if (translator || !qApp) return;
    translator = new TFormTranslator(qApp);
    qApp->installEventFilter(translator);
    QAccessible::installFactory(AccessibleComboFactory);
}

} // namespace app
