#include "panels/ui/languages_frame.h"

#include <algorithm>
#include <cctype>

#include <QAction>
#include <QActionGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/ui/tool_windows.h"
#include "documents/file_objects.h"
#include "documents/get_cursor_language.h"
#include "documents/insertion.h"
#include "editor/ui/code_editor.h"
#include "foundation/question_sets.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "language/php_data.h"
#include "language/script_object_data.h"
#include "language/tag.h"
#include "language/tag_data.h"
#include "language/tag_data_factory.h"
#include "platform/ansi_text.h"

namespace panels::ui {

namespace {

QString LanguagesFrameQ(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }
AnsiString LanguagesFrameA(const QString& text) { return platform::QStringToAnsi(text); }
AnsiString T(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

constexpr int kDataRole = Qt::UserRole;  // script members: 1 deprecated, 2 internal

bool LessNoCase(const AnsiString& a, const AnsiString& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

AnsiString ReplaceAll(AnsiString text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != AnsiString::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

AnsiString StripBrackets(const AnsiString& text) { return ReplaceAll(ReplaceAll(text, "()", ""), "[]", ""); }

void Sorted(std::vector<AnsiString>& list) { std::sort(list.begin(), list.end(), LessNoCase); }

int Depth(const QTreeWidgetItem* item) {
    int depth = 0;
    for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent()) ++depth;
    return depth;
}

const QTreeWidgetItem* RootOf(const QTreeWidgetItem* item) {
    while (item->parent()) item = item->parent();
    return item;
}

QTreeWidgetItem* NewItem(QTreeWidget* tree, QTreeWidgetItem* parent, const AnsiString& text, bool expandable) {
    auto* item = parent ? new QTreeWidgetItem(parent, {LanguagesFrameQ(text)}) : new QTreeWidgetItem(tree, {LanguagesFrameQ(text)});
    if (expandable) item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

// The members' object: the record of the last step of a path of node texts.
bool FindMemberInfo(language::TMultipleScriptObjectData& sets, const QTreeWidgetItem* item,
                    language::TScriptObjectPropertyInfo& info) {
    std::vector<AnsiString> path;
    for (const QTreeWidgetItem* p = item; p; p = p->parent()) path.insert(path.begin(), LanguagesFrameA(p->text(0)));
    if (path.size() < 2) return false;
    AnsiString object = path[0];
    for (size_t i = 1; i < path.size(); ++i) {
        if (!sets.ReadMember(object, StripBrackets(path[i]), info)) return false;
        object = info.TypeOfItem.empty() ? info.Type : info.TypeOfItem;
    }
    return true;
}

QTreeWidget*& TreeSlot(QTreeWidget* (&trees)[6], int view) { return trees[std::clamp(view, 0, 5)]; }

} // namespace

AnsiString LanguageObjectSetNames(int view) {
    switch (view) {
    case lvJavaScript: return "JS-core\r\nJS-html\r\nJS-regexp\r\nNodeJS\r\nReact\r\nAngularJS\r\nAngular\r\nVueJS";
    case lvVBScript: return "JS-html";
    case lvASP: return "ASP";
    default: return {};
    }
}

AnsiString ScriptItemInfoHtml(const AnsiString& name, const AnsiString& arguments, const AnsiString& description,
                              const AnsiString& type) {
    AnsiString html;
    if (!name.empty()) html += "<B>" + T("Nazwa:") + "</B> " + name + "<BR>";
    if (!arguments.empty()) html += "<B>" + T("Argumenty:") + "</B> <I>" + arguments + "</I><BR>";
    if (!description.empty()) html += "<B>" + T("Opis:") + "</B> " + description + "<BR>";
    if (!type.empty() && type[0] != '_') html += "<B>" + T("Typ:") + "</B> " + type + "<BR>";
    return html;
}

AnsiString TagInfoHtml(const AnsiString& name, const AnsiString& description, const AnsiString& support, bool empty) {
    AnsiString html = empty ? "<B>" + T("Nazwa:") + " &lt;" + name + "... /&gt;</B><BR>"
                            : "<B>" + T("Nazwa:") + " &lt;" + name + "... &gt;&lt;/" + name + "&gt;</B><BR>";
    if (!description.empty()) html += "<B>" + T("Opis:") + "</B> " + description + "<BR>";
    if (!support.empty()) html += "<B>" + T("Wsparcie:") + "</B> " + ReplaceAll(support, "|", ", ") + "<BR>";
    return html;
}

AnsiString AttributeInfoHtml(const AnsiString& tag, const AnsiString& attribute, const AnsiString& description,
                             bool empty, const AnsiString& support) {
    AnsiString html = "<B>" + T("Nazwa:") + "</B> &lt;" + tag + " <B>" + attribute + "=\"...\"</B>" +
                      (empty ? AnsiString(" /&gt;") : "&gt;&lt;/" + tag + "&gt;") + "<BR>";
    if (!description.empty()) html += "<B>" + T("Opis:") + "</B> " + description + "<BR>";
    if (!support.empty()) html += "<B>" + T("Wsparcie:") + "</B> " + ReplaceAll(support, "|", ", ") + "<BR>";
    return html;
}

TLanguages_Frame::TLanguages_Frame(QWidget* parent) : QWidget(parent) {
    setObjectName("TLanguages_Frame");
    CursorLanguage = [] { return static_cast<int>(documents::GetCursorLanguage()); };
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(2);
    TBToolbar1 = new QToolBar(this);
    TBToolbar1->setObjectName("TBToolbar1");
    TBToolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto item = [this](const char* name, const QString& caption, const QString& hint) {
        QAction* a = TBToolbar1->addAction(caption);
        a->setObjectName(name);
        a->setToolTip(hint);
        return a;
    };
    BTN_Insert = item("BTN_Insert", tr("Wstaw konstrukcję języka"), tr("Wstawia zaznaczoną pozycję do edytora"));
    BTN_ShowHelp = item("BTN_ShowHelp", tr("Pomoc do elementu"), tr("Pomoc do zakładki"));
    root->addWidget(TBToolbar1);
    // The five views on a row of their own: a narrow dock still shows every one of them.
    auto* viewBar = new QToolBar(this);
    viewBar->setObjectName("TBToolbar1_Views");
    viewBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto viewItem = [this, viewBar](const char* name, const QString& caption, const QString& hint) {
        QAction* a = viewBar->addAction(caption);
        a->setObjectName(name);
        a->setToolTip(hint);
        return a;
    };
    auto* group = new QActionGroup(this);
    FBTN_Tags = viewItem("FBTN_Tags", tr("Znaczniki"), tr("Włącz widok języków znacznikowych"));
    FBTN_PHP = viewItem("FBTN_PHP", tr("PHP"), tr("Włącz widok PHP"));
    FBTN_JavaScript = viewItem("FBTN_JavaScript", tr("JS"), tr("Włącz widok JavaScript"));
    FBTN_VBScript = viewItem("FBTN_VBScript", tr("VBS"), tr("Włącz widok VBScript"));
    FBTN_ASP = viewItem("FBTN_ASP", tr("ASP"), tr("Włącz widok ASP"));
    const std::pair<QAction*, int> views[] = {{FBTN_Tags, lvTags}, {FBTN_PHP, lvPHP}, {FBTN_JavaScript, lvJavaScript},
                                              {FBTN_VBScript, lvVBScript}, {FBTN_ASP, lvASP}};
    for (const auto& [action, view] : views) {
        action->setCheckable(true);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, view = view] {
            SelectLanguage(view);
            UpdateInfo();
        });
    }
    FBTN_Tags->setChecked(true);
    root->addWidget(viewBar);

    views_ = new QStackedWidget(this);
    const auto panel = [this](const char* name, int view) {
        auto* p = new QWidget(views_);
        p->setObjectName(name);
        p->setToolTip(tr("Drzewko języka"));
        auto* box = new QVBoxLayout(p);
        box->setContentsMargins(0, 0, 0, 0);
        panels_[view] = p;
        views_->addWidget(p);
        return p;
    };
    panel("DCBar_JS", lvJavaScript);
    panel("DCBar_VBS", lvVBScript);
    panel("DCBAR_PHP", lvPHP);
    panel("DCBar_ASP", lvASP);
    QWidget* tags = panel("DCBar_Tags", lvTags);
    auto* chooser = new QToolBar(tags);
    chooser->setObjectName("TBT_TagsLangSelect");
    PMNU_AvailLangs = new QToolButton(chooser);
    PMNU_AvailLangs->setObjectName("PMNU_AvailLangs");
    PMNU_AvailLangs->setText(tr("Wybierz język"));
    PMNU_AvailLangs->setToolTip(tr("Wybierz język do wyświetlenia"));
    PMNU_AvailLangs->setPopupMode(QToolButton::InstantPopup);
    auto* sets = new QMenu(PMNU_AvailLangs);
    PMNU_AvailLangs->setMenu(sets);
    connect(sets, &QMenu::aboutToShow, this, [this, sets] {
        sets->clear();
        std::vector<AnsiString> names;
        language::TagDataFactory().GetTagSetNames(names);
        Sorted(names);
        for (const AnsiString& name : names) {
            QAction* a = sets->addAction(platform::PlainCaption(LanguagesFrameQ(name)));
            a->setCheckable(true);
            a->setChecked(EqualsNoCase(name, tagSet_));
            if (a->isChecked()) sets->setDefaultAction(a);
            connect(a, &QAction::triggered, this, [this, name] { ChooseTagSet(name); });
        }
    });
    chooser->addWidget(PMNU_AvailLangs);
    static_cast<QVBoxLayout*>(tags->layout())->addWidget(chooser);
    root->addWidget(views_, 1);

    LBL_Info = new QLabel(this);
    LBL_Info->setObjectName("LBL_Info");
    LBL_Info->setTextFormat(Qt::RichText);
    LBL_Info->setWordWrap(true);
    LBL_Info->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    LBL_Info->setMinimumHeight(90);
    LBL_Info->setMargin(4);
    root->addWidget(LBL_Info);

    connect(BTN_Insert, &QAction::triggered, this, [this] { InsertSelected(); });
    connect(BTN_ShowHelp, &QAction::triggered, this, [] { foundation::OpenHelpTopic(590); });
}

QTreeWidget* TLanguages_Frame::Tree(int view) const { return view >= 1 && view <= 5 ? trees_[view] : nullptr; }

void TLanguages_Frame::InitPanel() {
    ShowLanguage(lvTags);
    view_ = lvTags;
}

void TLanguages_Frame::SelectLanguage(int view) {
    if (view < 1 || view > 5) return;
    views_->setCurrentWidget(panels_[view]);
    view_ = view;
    ShowLanguage(view);
}

void TLanguages_Frame::ShowLanguage(int view) {
    QAction* buttons[6] = {nullptr, FBTN_JavaScript, FBTN_VBScript, FBTN_PHP, FBTN_ASP, FBTN_Tags};
    if (view < 1 || view > 5) return;
    buttons[view]->setChecked(true);
    views_->setCurrentWidget(panels_[view]);
    if (TreeSlot(trees_, view)) return;
    QTreeWidget* tree = CreateLanguageTree(panels_[view], view);
    TreeSlot(trees_, view) = tree;
    if (view == lvPHP)
        FillPhpTree();
    else if (view == lvTags)
        FillTagTree();
    else
        FillScriptTree(view);
    if (view == lvJavaScript && tree->topLevelItemCount() > 0) {
        tree->setCurrentItem(tree->topLevelItem(0));
        UpdateInfo();
    }
}

QTreeWidget* TLanguages_Frame::CreateLanguageTree(QWidget* panel, int view) {
    auto* tree = new QTreeWidget(panel);
    tree->setObjectName(QString("Tree_%1").arg(view));
    tree->setHeaderHidden(true);
    tree->setFrameShape(QFrame::NoFrame);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setMouseTracking(true);
    static_cast<QVBoxLayout*>(panel->layout())->addWidget(tree, 1);
    connect(tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { ExpandItem(item); });
    connect(tree, &QTreeWidget::currentItemChanged, this, [this] { UpdateInfo(); });
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { DoubleClicked(item); });
    // Escape in a tree hands the keyboard back to the editor.
    auto* escape = new QAction(tree);
    escape->setShortcut(Qt::Key_Escape);
    escape->setShortcutContext(Qt::WidgetShortcut);
    connect(escape, &QAction::triggered, this, [this] { FocusEditor(); });
    tree->addAction(escape);
    return tree;
}

void TLanguages_Frame::ExpandItem(QTreeWidgetItem* item) {
    if (item->treeWidget() == trees_[lvPHP])
        PhpTreeExpanding(item);
    else if (item->treeWidget() == trees_[lvTags])
        TagTreeExpanding(item);
    else
        ScriptTreeExpanding(item);
}

void TLanguages_Frame::FillScriptTree(int view) {
    QTreeWidget* tree = Tree(view);
    if (!tree) return;
    tree->clear();
    language::TMultipleScriptObjectData sets;
    sets.SetSetNames(LanguageObjectSetNames(view));
    std::vector<AnsiString> objects;
    sets.GetTopLevelObjects(objects, true);
    Sorted(objects);
    for (const AnsiString& name : objects) NewItem(tree, nullptr, name, true);
}

void TLanguages_Frame::ScriptTreeExpanding(QTreeWidgetItem* item) {
    const int view = item->treeWidget() == trees_[lvVBScript] ? lvVBScript : item->treeWidget() == trees_[lvASP] ? lvASP : lvJavaScript;
    language::TMultipleScriptObjectData sets;
    sets.SetSetNames(LanguageObjectSetNames(view));
    AnsiString object;
    if (!item->parent()) {
        object = LanguagesFrameA(item->text(0));
    } else {
        language::TScriptObjectPropertyInfo info;
        if (!FindMemberInfo(sets, item, info)) return;
        object = info.TypeOfItem.empty() ? info.Type : info.TypeOfItem;
    }
    if (object.empty()) return;
    std::vector<AnsiString> known;
    sets.GetTopLevelObjects(known, false);
    if (view == lvJavaScript)
        known.erase(std::remove_if(known.begin(), known.end(),
                                   [](const AnsiString& k) {
                                       for (const char* basic : {"NUMBER", "STRING", "FUNCTION", "ARRAY", "BOOLEAN", "DATE", "OBJECT"})
                                           if (EqualsNoCase(k, basic)) return true;
                                       return false;
                                   }),
                    known.end());
    for (QTreeWidgetItem* child : item->takeChildren()) delete child;
    language::TPropertiesAndMethodsFilter filter;
    std::vector<AnsiString> properties, methods;
    sets.GetMembersFiltered(object, filter, properties, methods);
    const auto add = [&](const AnsiString& entry, bool method) {
        language::TScriptObjectPropertyInfo info;
        if (!sets.ReadMember(object, StripBrackets(entry), info)) return;
        AnsiString text = method ? entry + "()" : entry;
        if (!method && view == lvVBScript) text = ReplaceAll(text, "[]", "()");
        const AnsiString type = info.TypeOfItem.empty() ? info.Type : info.TypeOfItem;
        const bool expandable = std::any_of(known.begin(), known.end(), [&](const AnsiString& k) { return EqualsNoCase(k, type); });
        QTreeWidgetItem* child = NewItem(nullptr, item, text, expandable);
        const int data = info.Deprecated ? 1 : info.Internal ? 2 : 0;
        child->setData(0, kDataRole, data);
        if (data == 1) {
            QFont font = child->font(0);
            font.setStrikeOut(true);
            child->setFont(0, font);
        } else if (data == 2) {
            child->setForeground(0, QColor(Qt::red));
        }
    };
    for (const AnsiString& p : properties) add(p, false);
    for (const AnsiString& m : methods) add(StripBrackets(m), true);
    if (item->childCount() == 0) item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void TLanguages_Frame::FillPhpTree() {
    QTreeWidget* tree = Tree(lvPHP);
    language::TPhpData* data = language::TagDataFactory().GetPhpData();
    if (!tree || !data) return;
    tree->clear();
    QTreeWidgetItem* variables = NewItem(tree, nullptr, T("Stałe i zmienne"), false);
    const char* kinds[] = {"Stałe PHP", "Zmienne serwera (Server)", "Zmienne serwera (Request)", "Zmienne PHP"};
    for (int kind = 0; kind < 4; ++kind) {
        QTreeWidgetItem* group = NewItem(nullptr, variables, T(kinds[kind]), false);
        std::vector<AnsiString> names;
        data->GetVariableNames(kind, names);
        for (const AnsiString& name : names) NewItem(nullptr, group, name, false);
    }
    QTreeWidgetItem* functions = NewItem(tree, nullptr, T("Funkcje"), false);
    std::vector<AnsiString> groups;
    data->GetFunctionGroups(groups);
    std::vector<AnsiString> captions;
    for (const AnsiString& id : groups) {
        const AnsiString caption = language::TPhpData::GetGroupCaption(id);
        captions.push_back(caption.empty() ? id : caption);
    }
    Sorted(captions);
    for (const AnsiString& caption : captions) NewItem(nullptr, functions, caption, true);
    tree->collapseAll();
    if (tree->topLevelItemCount() > 0) tree->scrollToItem(tree->topLevelItem(0));
}

void TLanguages_Frame::PhpTreeExpanding(QTreeWidgetItem* item) {
    QTreeWidget* tree = item->treeWidget();
    if (Depth(item) != 1 || tree->indexOfTopLevelItem(item->parent()) != 1) return;
    language::TPhpData* data = language::TagDataFactory().GetPhpData();
    const AnsiString caption = LanguagesFrameA(item->text(0));
    AnsiString id = language::TPhpData::GetGroupByCaption(caption);
    if (id.empty()) {
        // A group without a caption of its own is shown under its id.
        std::vector<AnsiString> groups;
        if (data) data->GetFunctionGroups(groups);
        if (std::find(groups.begin(), groups.end(), caption) != groups.end()) id = caption;
    }
    if (id.empty() || !data) {
        item->setExpanded(false);
        return;
    }
    for (QTreeWidgetItem* child : item->takeChildren()) delete child;
    std::vector<AnsiString> names;
    data->GetFunctionNames(id, false, names);
    Sorted(names);
    for (const AnsiString& name : names) NewItem(nullptr, item, name + "()", false);
}

void TLanguages_Frame::ChooseTagSet(const AnsiString& name) {
    tagSet_ = name;
    PMNU_AvailLangs->setText(name.empty() ? tr("Wybierz język") : LanguagesFrameQ(name));
    if (!Tree(lvTags)) ShowLanguage(lvTags);
    FillTagTree();
}

void TLanguages_Frame::FillTagTree() {
    QTreeWidget* tree = Tree(lvTags);
    if (!tree) return;
    tree->clear();
    if (tagSet_.empty()) return;
    language::TTagData2* data = language::TagDataFactory().GetTagData(tagSet_);
    if (!data) return;
    std::vector<std::pair<AnsiString, const language::TTagDataTag*>> tags;
    for (int i = 0; i < data->Tags.Count(); ++i) {
        const language::TTagDataTag* tag = data->Tags.GetItem(i);
        tags.emplace_back(tag->GetCasedName(), tag);
    }
    std::sort(tags.begin(), tags.end(), [](const auto& a, const auto& b) { return LessNoCase(a.first, b.first); });
    for (const auto& [name, tag] : tags) {
        const bool attrs = tag->Attributes.Count() > 0, events = tag->Events.Count() > 0;
        QTreeWidgetItem* node = NewItem(tree, nullptr, name, attrs || events);
        if (attrs) NewItem(nullptr, node, T("Atrybuty"), true);
        if (events) NewItem(nullptr, node, T("Zdarzenia"), true);
    }
    tree->collapseAll();
    if (tree->topLevelItemCount() > 0) tree->scrollToItem(tree->topLevelItem(0));
}

void TLanguages_Frame::TagTreeExpanding(QTreeWidgetItem* item) {
    if (Depth(item) != 1 || tagSet_.empty()) return;
    language::TTagData2* data = language::TagDataFactory().GetTagData(tagSet_);
    const language::TTagDataTag* tag = data ? data->Tags.FindByName(LanguagesFrameA(item->parent()->text(0))) : nullptr;
    if (!tag) return;
    for (QTreeWidgetItem* child : item->takeChildren()) delete child;
    if (LanguagesFrameA(item->text(0)) == T("Atrybuty")) {
        for (int i = 0; i < tag->Attributes.Count(); ++i) NewItem(nullptr, item, tag->Attributes.GetItem(i)->GetCasedName(), false);
    } else {
        for (int i = 0; i < tag->Events.Count(); ++i) NewItem(nullptr, item, tag->Events.GetItem(i)->GetCasedName(), false);
    }
}

void TLanguages_Frame::UpdateInfo() {
    QTreeWidget* tree = Tree(view_);
    QTreeWidgetItem* item = tree ? tree->currentItem() : nullptr;
    AnsiString html;
    const AnsiString none = ScriptItemInfoHtml("(brak)", {}, {}, {});
    switch (view_) {
    case lvJavaScript:
    case lvVBScript:
    case lvASP: {
        if (!item) {
            html = none;
            break;
        }
        language::TMultipleScriptObjectData sets;
        sets.SetSetNames(LanguageObjectSetNames(view_));
        const AnsiString name = LanguagesFrameA(item->text(0));
        if (!item->parent()) {
            language::TScriptObjectTypeInfo info;
            html = sets.ReadObjectInfo(name, info) ? ScriptItemInfoHtml(name, {}, info.Description, {})
                                                   : ScriptItemInfoHtml(name, {}, {}, {});
        } else {
            language::TScriptObjectPropertyInfo info;
            html = FindMemberInfo(sets, item, info)
                       ? ScriptItemInfoHtml(name, info.Arguments, info.Description,
                                            info.TypeOfItem.empty() ? info.Type : info.TypeOfItem)
                       : ScriptItemInfoHtml(name, {}, {}, {});
        }
        break;
    }
    case lvPHP: {
        language::TPhpData* data = language::TagDataFactory().GetPhpData();
        if (!item || Depth(item) != 2 || !data) {
            html = none;
            break;
        }
        const int root = tree->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(RootOf(item)));
        const AnsiString name = LanguagesFrameA(item->text(0));
        if (root == 0) {
            html = ScriptItemInfoHtml(name, {}, {}, data->FindVariable(name));
        } else if (root == 1) {
            language::TPhpDataFunctionInfo info;
            data->FindFunction(name.size() >= 2 ? name.substr(0, name.size() - 2) : name, info);
            const AnsiString type = info.ReturnType == "void" ? T("brak (void)") : info.ReturnType;
            html = ScriptItemInfoHtml(name, info.Arguments, {}, type);
        } else {
            html = none;
        }
        break;
    }
    default: {
        language::TTagData2* data = tagSet_.empty() ? nullptr : language::TagDataFactory().GetTagData(tagSet_);
        if (!data || !item || Depth(item) == 1) break;
        if (Depth(item) == 0) {
            const language::TTagDataTag* tag = data->Tags.FindByName(LanguagesFrameA(item->text(0)));
            if (tag) html = TagInfoHtml(tag->GetCasedName(), tag->Description, tag->Support, tag->Empty);
            break;
        }
        const language::TTagDataTag* tag = data->Tags.FindByName(LanguagesFrameA(item->parent()->parent()->text(0)));
        if (!tag) break;
        const AnsiString name = LanguagesFrameA(item->text(0));
        if (LanguagesFrameA(item->parent()->text(0)) == T("Atrybuty")) {
            if (const language::TTagDataTagAttr* attr = tag->Attributes.FindByName(name))
                html = AttributeInfoHtml(tag->GetCasedName(), name, attr->Description, tag->Empty, attr->Support);
        } else if (language::TTagDataTagEvent* event = const_cast<language::TTagDataTag*>(tag)->Events.FindByName(name)) {
            html = AttributeInfoHtml(tag->GetCasedName(), name, event->Description, tag->Empty, event->Support);
        }
        break;
    }
    }
    LBL_Info->setText(LanguagesFrameQ(html));
}

void TLanguages_Frame::DoubleClicked(QTreeWidgetItem* item) {
    if (!item) return;
    if (item->treeWidget() == trees_[lvTags] || item->childCount() == 0) InsertSelected();
}

void TLanguages_Frame::InsertSelected() {
    if (documents::FileObjects().GetActiveIndex() < 0) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", "Musisz najpierw otworzyć dokument!", this);
        return;
    }
    QTreeWidget* tree = Tree(view_);
    QTreeWidgetItem* item = tree ? tree->currentItem() : nullptr;
    if (!item) return;
    const auto askOutside = [this](const char* language) {
        const std::string text = std::string("Kursor nie znajduje się w bloku kodu ") + language +
                                 "!\r\n\r\nCzy na pewno chcesz wstawić?";
        return foundation::AskQuestionDlg("", text, foundation::kAskYesNo, this) == 1;
    };
    AnsiString before, after;
    if (view_ == lvPHP) {
        if (Depth(item) != 2) return;
        if (CursorLanguage() != documents::kCursorPhp && !askOutside("PHP")) return;
        const AnsiString text = LanguagesFrameA(item->text(0));
        if (text.find("()") != AnsiString::npos) {
            before = text.substr(0, text.size() - 1);
            after = ")";
        } else {
            before = text;
        }
    } else if (view_ == lvTags) {
        if (tagSet_.empty() || (Depth(item) == 1)) return;
        if (Depth(item) == 0) {
            language::TTagData2* data = language::TagDataFactory().GetTagData(tagSet_);
            const language::TTagDataTag* def = data ? data->Tags.FindByName(LanguagesFrameA(item->text(0))) : nullptr;
            language::TTag tag;
            tag.SetFormatForActiveDocument();
            tag.CaseMode = language::TTag::kAsIs;
            tag.Name = LanguagesFrameA(item->text(0));
            if (def && def->Empty) {
                before = tag.GetEmptyTag();
            } else {
                before = tag.GetOpenTag();
                after = tag.GetCloseTag();
            }
        } else {
            before = LanguagesFrameA(item->text(0)) + "=\"";
            after = "\"";
        }
    } else {
        const int context = CursorLanguage();
        const bool inside = view_ == lvJavaScript ? context == documents::kCursorJavaScript
                            : view_ == lvVBScript ? context == documents::kCursorVbScript
                                                  : context == documents::kCursorServerJScript ||
                                                        context == documents::kCursorServerVbScript;
        if (!inside && !askOutside(view_ == lvJavaScript ? "JavaScript" : view_ == lvVBScript ? "VBScript" : "ASP")) return;
        AnsiString text;
        for (const QTreeWidgetItem* p = item; p; p = p->parent()) text = LanguagesFrameA(p->text(0)) + (text.empty() ? "" : "." + text);
        if (view_ == lvASP && context == documents::kCursorServerVbScript) text = ReplaceAll(text, "[]", "()");
        if (!text.empty() && (text.back() == ')' || text.back() == ']')) {
            after = AnsiString(1, text.back());
            before = text.substr(0, text.size() - 1);
        } else {
            before = text;
        }
    }
    documents::InsertIntoActiveDoc(before, after);
    FocusEditor();
}

void TLanguages_Frame::FocusEditor() {
    if (documents::FileObjects().GetActiveIndex() < 0) return;
    for (editor::TDcVorMemo* memo : window()->findChildren<editor::TDcVorMemo*>())
        if (memo->isVisible()) {
            memo->setFocus();
            return;
        }
}

namespace {
QPointer<TLanguages_Frame>& PanelSlot() {
    static QPointer<TLanguages_Frame> panel;
    return panel;
}
} // namespace

TLanguages_Frame* LanguagesPanel() { return PanelSlot(); }

void RegisterLanguagesPanel() {
    app::TPanelFactory factory;
    factory.create = [](QWidget* parent) -> QWidget* {
        auto* frame = new TLanguages_Frame(parent);
        PanelSlot() = frame;
        frame->InitPanel();
        return frame;
    };
    app::RegisterPanel("TBT_Languages", std::move(factory));
}

} // namespace panels::ui
