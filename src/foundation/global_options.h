// The global options of the sections Main and Editor: one variable per value, each
// declared once below with its kind and default, and the table that moves them.
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

#include "foundation/ansi_string.h"
#include "foundation/encoding_code.h"

namespace foundation {

// The enumerators are unscoped, so thsMDN and its neighbours are plain names in the namespace, and
// that is what lets the TagHelpSource row of the Editor list give its default as a bare thsMDN.
// The values run 0, 1, 2 in the order written, and TagHelpSourceNames lists its names in that same
// order. A member inserted or moved here therefore needs its name inserted or moved to the same
// position there.
enum TTagHelpSource : uint8_t { thsMDN, thsW3C, thsW3S };
// Although it has the same three sources and the same values 0 to 2, this is a type of its own.
// That lets the variants below hold it as an alternative apart from TTagHelpSource, so a pointer
// to one can't be taken for a pointer to the other. The chs prefix keeps these unscoped names from
// clashing with the ths names in the same namespace.
enum TCSSHelpSource : uint8_t { chsMDN, chsW3C, chsW3S };

// How a value is kept in the store (text forms of the settings store).
enum class OptionKind : uint8_t {
    // The first word of a list row does double duty: it is spelled like an enumerator here, and it
    // is pasted onto VORLAN_OPTION_TYPE_ to find the variable's type. A new kind therefore needs
    // both an enumerator here and a type macro of the same spelling below, or the rows that use it
    // do not compile.
    Bool,          // "1"/"0"
    // The number is signed and 32 bits wide, so a row may use a negative default, as
    // DAV_DefaultTimeout does with -1. FTP_Proxy_Server_Port at its default of 1080 is kept as the
    // four characters "1080". This kind carries no limits of its own: a row gives a default but no
    // smallest or largest value.
    Integer,       // decimal text
    // Red sits in the lowest byte and blue in the third, the reverse of the HTML order. The
    // default 255 of LiveSpell_Color is $000000FF, so blue is 0, green is 0 and red is 255, which
    // is pure red. Pure blue would be $00FF0000, or 16711680. A value copied from an HTML colour
    // such as FF0000 has to have its outer bytes swapped first.
    Colour,        // the integer rule, $00BBGGRR
    // The default and the variable differ in encoding: the default is a UTF-8 literal, the
    // variable holds ANSI text. For plain ASCII such as "html" the bytes are the same, but
    // "Domyślny" has a letter that takes two bytes in UTF-8, so copying the literal's bytes
    // without converting them would spoil the name.
    String,        // the text
    // The variable holds the readable text too, not a key code, so code that needs the keys has to
    // parse the text first. PipetaHotKey, with "CTRL+L", is the one row of this kind. It is
    // separate from String although both use AnsiString, so that the movers can tell a key
    // combination from free text.
    Shortcut,      // the text form of a key combination ("CTRL+L")
    // Scrambling belongs to the stored form, so the kind has to be right in the row: a password
    // declared as String would be written as it stands, and scrambled text read as String would
    // reach the variable still scrambled. FTP_Proxy_Server_Password is the one row of this kind,
    // and its default is the empty string.
    Protected,     // scrambled text (every stored password)
    // Keeping the name rather than 0, 1 or 2 means that a saved choice keeps its meaning when
    // members are reordered, as long as TagHelpSourceNames is reordered with them. The price is
    // that the names become part of the stored format, so changing one cuts off values saved under
    // the old name.
    TagHelp,       // member name of TTagHelpSource
    // This needs a kind apart from TagHelp because the name has to be looked up in
    // CSSHelpSourceNames and the result stored through a TCSSHelpSource pointer. Merging the two
    // kinds would leave the movers without a way to pick the list, even though both enumerations
    // offer three sources.
    CSSHelp,       // member name of TCSSHelpSource
    // The stored number is not simply the TEncodingCode value: kEncAnsi, for one, is kept as 13.
    // Reading or writing such a value by the Integer rule would skip that translation, so it has
    // to pass through DefaultEncodingOpenFromStored on the way in and DefaultEncodingOpenToStored
    // on the way out.
    EncodingOpen,  // a number of its own, see DefaultEncodingOpenFromStored
    // Its variable has the same type as that of EncodingOpen, so nothing but the kind tells which
    // pair of conversion functions applies. The two numberings are separate, and a number taken
    // from DefaultEncodingOpen must not be copied into DefaultEncodingSave in its stored form;
    // convert it to a TEncodingCode first.
    EncodingSave,  // a number of its own, see DefaultEncodingSaveFromStored
};

// The options, as X(kind, variable, default) where the value name is the variable's
// name, or XN(kind, variable, "value name", default) where it cannot be. String
// defaults are UTF-8 and become ANSI text when applied. Order is that of the settings
// load.
#define VORLAN_MAIN_OPTIONS(X, XN)                                                            \
    X(Bool, RunOnlyOnce, true)                                                                 \
    X(Bool, Show_about, true)                                                                  \
    X(Bool, ShowNewPageWizard, true)                                                           \
    X(Bool, ShowNewPageWizardOnNewDoc, true)                                                   \
    X(Bool, Show_modeselector, true)                                                           \
    X(Bool, Ask_before_quit, true)                                                             \
    X(Bool, Ask_before_CloseAll, true)                                                         \
    X(Bool, ReopenRemote, true)                                                                \
    X(Bool, DocTitleInsteadOfFilename, true)                                                   \
    X(Bool, Title_path, true)                                                                  \
    X(Bool, HandPoint, true)                                                                   \
    X(Bool, NewSplitter, true)                                                                 \
    X(Bool, TryToMoveSearchWindow, true)                                                       \
    X(Bool, GoToLink_ExternalBrowser, true)                                                    \
    X(Bool, DownPanelTerminalFolderIsDocumentPath, true)                                       \
    X(Bool, GIF_Preview, true)                                                                 \
    X(Bool, Update_Date, true)                                                                 \
    X(Bool, Update_Generator, true)                                                            \
    X(Bool, ShowProjectDescr, true)                                                            \
    X(Bool, ChangeMappingOnProjectSwitch, true)                                                \
    X(Bool, ShowTrayIcon, false)                                                               \
    X(Bool, IntelligentDocumentSwitching, false)                                               \
    X(Bool, PreviewTemp, false)                                                                \
    X(Bool, Auto_hide_quick_prev, false)                                                       \
    X(Integer, HintDisplayTime, 3)                                                             \
    X(Integer, RememberOpened, 1)                                                              \
    X(Integer, OpenFilesListMode, 1)                                                           \
    X(String, DefaultDocsLanguage, "HTML 5")                                                   \
    X(String, AuthorName, "")                                                                  \
    X(String, AuthorEmail, "")                                                                 \
    X(String, HHCFullPathName, "")                                                             \
    X(Integer, ShowUpdateIfVersionHigher, 0)                                                   \
    X(Integer, ThumbnailSize, 94)                                                              \
    X(Shortcut, PipetaHotKey, "CTRL+L")                                                        \
    X(Bool, Pipeta_UseWinKey, true)                                                            \
    X(String, Icons_Toolbars, "Domyślny")                                                      \
    X(String, Icons_MiniToolbar, "Domyślny")                                                   \
    X(String, ServiceStartFolder, "")                                                          \
    X(String, ActiveMapping_ProjectName, "")                                                   \
    X(String, ActiveMapping_MappingName, "")                                                   \
    X(Bool, Folders_visible, true)                                                             \
    X(Bool, RemovedFilesIntoRecycleBin, true)                                                  \
    X(Bool, WarnIfNoExtensionOnFileOpen, true)                                                 \
    X(Bool, ShowOverlayedIcons, true)                                                          \
    X(Bool, Change_directory_on_file_open, true)                                               \
    X(Bool, Change_directory_on_file_save, true)                                               \
    X(Bool, ChangeDirChangingDocNew, true)                                                     \
    X(Bool, UseIgnoredExtOnFileList, true)                                                     \
    X(Bool, HideBakFilesOnFilesList, false)                                                    \
    X(Bool, RemoveBaksWhenRemovingFiles, false)                                                \
    X(Bool, HideFileTreeListToolbar, false)                                                    \
    X(Bool, FilesToolbarOnRight, false)                                                        \
    X(Bool, ShowFileInfoHints, false)                                                          \
    X(Integer, File_filter, 5)                                                                 \
    XN(Integer, File_View_Style, "File_view_Style", 4)                                         \
    X(Integer, FilterIndex_OpenDoc, 1)                                                         \
    X(String, HTML_Files_Filter,                                                               \
      "*.htm;*.html;*.shtm;*.shtml;*.xhtml;*.xhtm;*.jhtml;*.css;*.less;*.scss;*.php;*.php3;"   \
      "*.php4;*.phtml;*.phtm3;*.php5;*.phps;*.phtml5;*.xml;*.rss;*.sql;*.query;*.pl;*.js;"     \
      "*.json;*.mjs;*.ts;*.tsx;*.ls;*.es6;*.es;*.jsx;*.json5;*.cs;*.coffee;*.vbs;*.asp;"      \
      "*.aspx;*.jsp;*.asa;*.cfm;*.cfml")                                                       \
    X(String, GFX_Files_Filter, "*.gif;*.jpg;*.jpeg;*.png")                                    \
    X(String, WEB_Files_Filter,                                                                \
      "*.htm;*.html;*.shtm;*.shtml;*.css;*.less;*.scss;*.php;*.php3;*.php4;*.phtml;*.phtm3;"  \
      "*.php5;*.phtml5;*.xml;*.rss;*.sql;*.query;*.pl;*.js;*.json;*.vbs;*.asp;*.asa;*.cfm;"    \
      "*.cfml;*.pm;*.cgi;*.cdf;*.gif;*.jpg;*.jpeg;*.png;*.avi;*.mpg;*.wav;*.mid;*.mp3;"        \
      "*.class;*.java;*.vb")                                                                   \
    X(String, JSBeutify_File_Filter,                                                           \
      "*.htm;*.html;*.shtm;*.shtml;*.xhtml;*.xhtm;*.jhtml;*.css;*.less;*.scss;*.js;*.json;"    \
      "*.mjs;*.ts;*.tsx;*.ls;*.es6;*.es;*.jsx;*.json5;*.cs;*.coffee;*.php;*.php3;*.php4;"      \
      "*.phtml;*.phtm3;*.php5;*.phtml5;*.rss;*.cfm;*.cfml;*.asp;*.aspx;*.jsp")                 \
    X(String, QuickCustomFilter, "")                                                           \
    X(String, IgnoredExtOnFileList, "")                                                        \
    X(String, HTML_Files_Ext, "html")                                                          \
    X(Integer, EndOfLineEncoding, 2)                                                           \
    X(Bool, Links_small_caps, true)                                                            \
    X(Bool, Entities, true)                                                                    \
    X(Bool, IncludeOnInsertingPhp, true)                                                       \
    X(Bool, LocalLinksAsFileUrls, true)                                                        \
    X(Bool, ALT_Complete, true)                                                                \
    X(Bool, CopyTitleToLinkDescr, true)                                                        \
    X(Bool, BASE_Tag_PrevDel, true)                                                            \
    X(Bool, WarnOnIncorrectLinkCase, true)                                                     \
    X(Bool, DoNotWarnOnDuplicateIDsInScripts, true)                                            \
    X(Bool, EmStrong, false)                                                                   \
    X(Bool, Open_Link_Edit, false)                                                             \
    X(Bool, Insert_IMGParams_AsStyle, false)                                                   \
    X(Integer, IncludeOnInsertingPhp_Mode, 0)                                                  \
    X(Integer, CSS_DEF_Compatibility, 2)                                                       \
    X(Bool, SyntaxCheck_Tag_CheckFontValues, true)                                             \
    X(Bool, SyntaxCheck_Tag_ReportDuplicateIds, true)                                          \
    X(Bool, SyntaxCheck_Tag_ReportUnneededClasses, true)                                       \
    X(Bool, SyntaxCheck_RevertResults, true)                                                   \
    X(Bool, SyntaxCheck_ReportUnclosedOptionalTags, false)                                     \
    X(Bool, SyntaxCheck_Tag_DoNotWarnOnDeprecatedElements, false)                              \
    X(Bool, SyntaxCheck_CheckUsingPreviewDocument, false)                                      \
    X(Bool, Navigator_Alpha_Sorted, true)                                                      \
    X(Bool, RefreshNavigatorOnFileSave, true)                                                  \
    X(Bool, Navigator_DoNotShowScriptConstructs, false)                                        \
    X(Bool, SeparateInheritedPhpMethodsInNavigatorTree, false)                                 \
    X(Bool, Formatting_JS_AddEmptyLinesBeforeFunction, true)                                   \
    X(Bool, Formatting_JS_DropToNewLineAfterSemicolon, true)                                   \
    X(Bool, Formatting_PHP_AddEmptyLinesBeforeClass, true)                                     \
    X(Bool, Formatting_PHP_AddEmptyLinesBeforeFunction, true)                                  \
    X(Bool, Formatting_PHP_DropToNewLineAfterSemicolon, true)                                  \
    X(Bool, Formatting_PHP_BlockCloseInSeparateLine, true)                                     \
    X(Bool, Formatting_JS_NewLineBlocks, false)                                                \
    X(Bool, Formatting_JS_UseTabCharacter, false)                                              \
    X(Bool, Formatting_JS_DontIndentBlankRows, false)                                          \
    X(Bool, Formatting_PHP_NewLineBlocks, false)                                               \
    X(Bool, Formatting_PHP_UseTabCharacter, false)                                             \
    X(Bool, Formatting_PHP_DontIndentBlankRows, false)                                         \
    X(Integer, Formatting_JS_IndentSize, 4)                                                    \
    X(Integer, Formatting_PHP_IndentSize, 4)                                                   \
    X(Bool, ServiceMap_ShowCss, true)                                                          \
    X(Bool, ServiceMap_ShowScripts, true)                                                      \
    X(Bool, ServiceMap_ColoredLinks, true)                                                     \
    X(Bool, ServiceMap_ShowImgAndMedia, false)                                                 \
    X(Bool, ServiceMap_ShowJava, false)                                                        \
    X(Integer, ServiceMap_MaxParseLevel, 2)                                                    \
    X(Integer, ServiceMap_DocumentCaptions, 0)                                                 \
    X(Bool, SqlTool_ExportOnTableDrag, false)                                                  \
    X(Bool, SqlTool_ShowColumnNumbers, false)                                                  \
    X(Bool, FTP_PassiveMode, true)                                                             \
    X(Bool, HideBakFilesOnFtpFilesList, true)                                                  \
    X(Bool, HideAddFilesOnFtpFilesList, true)                                                  \
    X(Bool, DisplayRemoteDirectories, true)                                                    \
    X(Bool, RemoveBaksWhenRemovingFtpFiles, true)                                              \
    X(Bool, FTP_RemoveFoldersWithContents, true)                                               \
    X(Bool, FTP_KeepAddFilesOnServer, true)                                                    \
    X(Bool, FTP_AskWhenOperatingOnLockedFiles, true)                                           \
    X(Bool, FTP_WarnOnOpenedFileUpload, true)                                                  \
    X(Bool, FTP_DoNotCheckForLock, true)                                                       \
    X(Bool, DAV_RecursiveLocks, true)                                                          \
    X(Bool, FTP_AskQueueStart, true)                                                           \
    X(Bool, FTP_AskWhenOperatingOnQueueFiles, true)                                            \
    X(Bool, FTP_BringDownpanelToFontOnQueueAdd, true)                                          \
    X(Bool, FTP_ShowMessageOnOfflineQueueAdd, true)                                            \
    X(Bool, FTP_AutoRetryQueue, true)                                                          \
    X(Bool, FTP_ConnectionKeepAlive, true)                                                     \
    X(Bool, FTP_OfflineMode, true)                                                             \
    X(Bool, ServiceSync_SafeTransfers, true)                                                   \
    X(Bool, FTP_DontAskWhenLockingFiles, false)                                                \
    X(Bool, FTP_DoNotAskOnOverwritingFileLockedByMe, false)                                    \
    X(Bool, FTP_Document_Save_Safe, false)                                                     \
    X(Bool, DAV_DontAskWhenLockingFiles, false)                                                \
    X(Bool, DAV_ExclusiveLocks, false)                                                         \
    X(Bool, FTP_AutoQueueStart, false)                                                         \
    X(Bool, FTP_CheckURLCharCaseWhenAddingToQueue, false)                                      \
    X(Bool, FTP_AutoMoveToQueueEndOnError, false)                                              \
    X(Bool, FTP_ShowSizeInBytes, false)                                                        \
    X(Bool, FTP_OfflineMode_AutoConnect, false)                                                \
    X(Bool, FTP_Proxy_Use, false)                                                              \
    X(Bool, FTP_QueueSafeTransfers, false)                                                     \
    X(Bool, QueueForProjects, false)                                                           \
    X(Bool, ServiceSync_NeverStop, false)                                                      \
    X(Integer, Ask_internet_connected, 1)                                                      \
    X(String, FTP_SelectedServerName, "")                                                      \
    X(String, FTP_DefaultLockComment, "")                                                      \
    X(Integer, DAV_DefaultTimeout, -1)                                                         \
    X(Integer, FTP_ConnectionKeepAlive_Method, 0)                                              \
    X(Integer, FTP_ConnectionKeepAlive_Frequency, 120)                                         \
    X(Integer, FTP_Proxy_Mode, 0)                                                              \
    X(String, FTP_Proxy_Server_Name, "")                                                       \
    X(String, FTP_Proxy_Server_Username, "")                                                   \
    X(Integer, FTP_Proxy_Server_Port, 1080)                                                    \
    X(Protected, FTP_Proxy_Server_Password, "")                                                \
    X(Bool, ShowTodoListOnDocOpen, true)                                                       \
    X(Bool, HideTodoItems, false)                                                              \
    X(Bool, HideCheckedTodoItems, false)                                                       \
    X(Bool, MacroCodeIMGCopyToDoc, true)                                                       \
    X(Bool, MacroCodeSampleText, true)                                                         \
    X(Bool, MacroCodeEnterDefInsert, true)                                                     \
    X(Bool, MacroCodeNewDocOnTypeDoc, true)                                                    \
    X(Bool, MacroCode_SrcPrv_PHP, true)                                                        \
    X(Bool, MacroCode_SrcPrv_Perl, true)                                                       \
    X(Bool, MacroCode_ShowPreview, true)                                                       \
    X(Bool, RememberLastUsedInsert, true)                                                      \
    X(Bool, MacroCodeImgRelative, false)                                                       \
    X(Bool, MacroCode_SrcPrv_MacroCode, false)                                                 \
    X(Bool, MacroCode_SrcPrv_JavaScript, false)                                                \
    X(Bool, MacroCode_SrcPrv_JScript, false)                                                   \
    X(Bool, MacroCode_SrcPrv_VBScript, false)                                                  \
    X(Bool, MacroCode_SrcPrv_Image, false)                                                     \
    X(Bool, MacroCode_SrcPrv_Object, false)                                                    \
    X(Bool, MacroCode_SrcPrv_Template, false)                                                  \
    X(Bool, MacroCode_SrcPrv_SpecChar, false)                                                  \
    X(Integer, MacroCodeInsertStyle, 0)                                                        \
    X(Integer, MacroCode_SecondHotKey_TimeOut, 3)

// The section is not part of a row; it follows from the list the row stands in. XN serves names
// that can't be identifiers, such as "<LI>_on_Enter", or that differ in case. Both lists expand
// into one namespace, so a variable name must be unique across them. Commas inside a string
// literal do not split macro arguments, which is why the long Code_Insight_PHP_FunctionGroups
// default counts as one. Each row but the last ends in a backslash with nothing after it, and a //
// comment inside the list would swallow the rows that follow.
#define VORLAN_EDITOR_OPTIONS(X, XN)                                                          \
    X(Bool, UseTryToGuessEncoding, true)                                                       \
    X(Bool, UseLoadedEncodingWhenSaving, true)                                                 \
    X(Bool, WarnOnNoMetaEncoding, true)                                                        \
    X(Bool, Editor_NoUtf3Bytes, true)                                                          \
    X(Bool, DontConvertOpen, false)                                                            \
    X(Bool, DontConvertSave, false)                                                            \
    X(Bool, WarnOnNoMetaEncoding_OnlyFirstTime, false)                                         \
    X(Bool, Editor_EntitiesToUTFConvert, false)                                                \
    X(Bool, Dont_Convert_When_Open, false)                                                     \
    X(EncodingOpen, DefaultEncodingOpen, kEncUtf8)                                             \
    X(EncodingSave, DefaultEncodingSave, kEncUtf8)                                             \
    X(Bool, Editor_DoNotUseADDFiles, true)                                                     \
    X(Bool, KeepBookmarksInAdd, true)                                                          \
    X(Bool, KeepTodoInAdd, true)                                                               \
    X(Bool, KeepPreviewDocInAdd, true)                                                         \
    X(Bool, KeepOptionsInAdd, true)                                                            \
    X(Bool, KeepParserInAdd, true)                                                             \
    X(Bool, KeepCursorPosInAdd, true)                                                          \
    X(Bool, KeepAuthorInAdd, true)                                                             \
    X(Bool, AskBeforeNotSavedPreview, true)                                                    \
    X(Bool, RemoveTrailingSpacesOnSave, true)                                                  \
    X(Bool, RemoveTrailingSpacesOnLoad, true)                                                  \
    X(Bool, AskBigDocsHighlightOff, true)                                                      \
    X(Bool, NotifyOnChangeOutside, true)                                                       \
    X(Bool, Autosave, true)                                                                    \
    X(Bool, KeepNavigatorTreeStateInAdd, false)                                                \
    X(Bool, CreateBackupOnSave, false)                                                         \
    X(Bool, CreateBackupOnFtpSave, false)                                                      \
    X(Bool, Dynamic_refresh_on_save, false)                                                    \
    X(Integer, Autosave_interval, 10)                                                          \
    X(Integer, NotifyOnChangeOutsideInterval, 5)                                               \
    XN(Integer, Dyn_preview_delay, "Dyn_preview_Delay", 1000)                                  \
    X(Bool, PasteUnicodeAsEntities, true)                                                      \
    X(Bool, DontAskForBookmarks, true)                                                         \
    X(Bool, AddBookmarkOnGutterClick, true)                                                    \
    X(Bool, LiveSpell, true)                                                                   \
    X(Bool, AutoCorrect_Wersaliki, true)                                                       \
    X(Bool, AutoCorrect_UseReplaceTable, true)                                                 \
    XN(Bool, LI_on_Enter, "<LI>_on_Enter", true)                                               \
    X(Bool, Code_completion_quot, true)                                                        \
    X(Bool, StyleInsertMode_Span, true)                                                        \
    X(Bool, TagsLowerCase, true)                                                               \
    X(Bool, TagsXmlSpaceBeforeSlash, true)                                                     \
    X(Bool, Colors_UpperCase, true)                                                            \
    X(Bool, CSSShortColorInsert, true)                                                         \
    X(Bool, AddApostrofBeforeEvent, true)                                                      \
    X(Bool, ASP_DefaultLanguage_VBScript, true)                                                \
    XN(Bool, BR_on_Enter, "<BR>_on_Enter", false)                                              \
    X(Bool, NoNewLineAfterBR, false)                                                           \
    X(Bool, Cudzyslowy_SelectedOnly, false)                                                    \
    X(Bool, CorrectBracketsToDoubleAlways, false)                                              \
    X(Bool, NoComments_Script, false)                                                          \
    X(Bool, NoComments_Style, false)                                                           \
    X(Bool, Comments_Cdata, false)                                                             \
    X(Bool, DoNotReposition_On_MetaBody_Insert, false)                                         \
    X(Bool, Dont_Ask_Bad_Tag_Place, false)                                                     \
    X(Bool, SlowerPhpBlockFind, false)                                                         \
    X(Bool, CompletePHPTagWithNewLine, false)                                                  \
    X(Colour, LiveSpell_Color, 255)                                                            \
    X(String, TagScripts, "")                                                                  \
    X(Integer, EncodeSpecialCharsInScriptNew, 0)                                               \
    X(String, ThesaurusFilename, "english.adt")                                                \
    X(String, SyntaxCheck_BrowserCompatibilityCheck, "ie50|nn70|op70")                         \
    X(Bool, Code_completion, true)                                                             \
    X(Bool, CodeCompletion_InterpretSpacesAsClosingBraces, true)                               \
    X(Bool, CodeCompletion_AutoFixXmlTagCase, true)                                            \
    X(Bool, CodeCompletion_ChangeEnteredPartWhenCaseForced, true)                              \
    X(Bool, Code_Insight_MatchTypedPattern, true)                                              \
    X(Bool, CodeInsightShowOnlySubtags, true)                                                  \
    X(Bool, CodeInsightShowNsPrefixes, true)                                                   \
    X(Bool, CodeInsightShowXMLs, true)                                                         \
    X(Bool, CodeInsightShowXmlNs, true)                                                        \
    X(Bool, Code_Insight_ShowEventsOnAttrList, true)                                           \
    X(Bool, Code_Insight_ShowEventsOnAttrList_Keyboard, true)                                  \
    X(Bool, Code_Insight_ShowEventsOnAttrList_Mouse, true)                                     \
    X(Bool, Code_Insight_ShowEventsOnAttrList_Focus, true)                                     \
    X(Bool, Code_Insight_ShowEventsOnAttrList_General, true)                                   \
    X(Bool, Code_Insight_JS_ShowLocalFunctions, true)                                          \
    X(Bool, Code_Insight_JS_AlphaSortPropertiesAndMethods, true)                               \
    X(Bool, Code_Insight_JS_HideDeprecated, true)                                              \
    X(Bool, Code_Insight_JS_HideInternal, true)                                                \
    X(Bool, Code_Insight_PHP_ShowApacheVariablesServer, true)                                  \
    X(Bool, Code_Insight_PHP_ShowApacheVariablesRequest, true)                                 \
    X(Bool, Code_Insight_PHP_ShowPhpVariables, true)                                           \
    X(Bool, Code_Insight_PHP_ShowFunctions, true)                                              \
    X(Bool, Code_Insight_PHP_OnlyBeginningWithWrittenText, true)                               \
    X(Bool, ValueClickingInMemoAvailable, true)                                                \
    X(Bool, HTML_Hint_Attrs, true)                                                             \
    X(Bool, CodeTips_JS_ShowCurrentObjectMethods, true)                                        \
    X(Bool, CodeTips_JS_ShowMethodsDescriptions, true)                                         \
    X(Bool, CodeTips_JS_ShowCurrentObjectDescriptions, true)                                   \
    X(Bool, CodeTips_JS_ShowCurrentFunctionArguments, true)                                    \
    X(Bool, CodeTips_JS_BoldCurrentArgument, true)                                             \
    X(Bool, CodeTips_PHP_ShowFunctionArgumentsTypes, true)                                     \
    X(Bool, CodeTips_PHP_BoldCurrentArgument, true)                                            \
    X(Bool, CodeCompletion_PreserveCase, false)                                                \
    X(Bool, CodeInsightHideDeprTags, false)                                                    \
    X(Bool, CodeInsightHideExtensionTags, false)                                               \
    X(Bool, Code_Insight_HideDeprAttrs, false)                                                 \
    X(Bool, Code_Insight_HideExtensionAttrs, false)                                            \
    X(Bool, Code_Insight_HideExtensionEvents, false)                                           \
    X(Bool, Code_Insight_ShowEventsOnAttrList_DataBinding, false)                              \
    X(Bool, Code_Insight_ShowEventsOnAttrList_Editing, false)                                  \
    X(Bool, Code_Insight_JS_ShowGlobalProperties, false)                                       \
    X(Bool, Code_Insight_JS_ShowGlobalFunctions, false)                                        \
    X(Bool, Code_Insight_PHP_ShowPhpConstants, false)                                          \
    X(Bool, Code_Insight_PHP_OnlyPhp3Functions, false)                                         \
    X(Bool, Code_Insight_PHP_ShowFunctionResultType, false)                                    \
    X(Bool, CodeINotOnClick, false)                                                            \
    X(Bool, HTML_Hint_HideEvents, false)                                                       \
    X(Bool, HTML_Hint_CSS_ShowCompatibility, false)                                            \
    X(Bool, HTML_Hint_CSS_ShowStandards, false)                                                \
    X(Bool, CodeTips_JS_AlphaSortPropertiesAndMethods, false)                                  \
    X(Integer, CodeInsight_Hint, 2)                                                            \
    X(Integer, CodeInsight_Hints_Delay_msec, 1000)                                             \
    X(Integer, Code_Insight_HTML_StyleAttrMode, 2)                                             \
    X(String, Code_Insight_JS_OnlyCompatibileWith, "")                                         \
    X(String, Code_Insight_PHP_FunctionGroups,                                                 \
      "array,classobj,datetime,errorfunc,filesystem,http,calendar,mail,math,misc,mysql,"       \
      "network,strings,url,var")                                                               \
    X(Integer, Code_Insight_PHP_FunctionArgumentsTypeCompatibility, 1)                         \
    X(TagHelp, TagHelpSource, thsMDN)                                                          \
    X(CSSHelp, CSSHelpSource, chsMDN)                                                          \
    X(Bool, Tabs, true)                                                                        \
    X(Bool, ShowCloseButtonOnTabs, true)                                                       \
    X(Bool, ShortenTitleDoc, true)                                                             \
    X(Bool, ShowCenterPartTitle, false)                                                        \
    X(Bool, AutoCheckMapping, false)                                                           \
    X(Integer, ShortenTitleDocVal, 20)                                                         \
    X(Integer, MultiClipCount, 20)                                                             \
    X(Bool, Wysiwyg_ShowGlyphs, true)                                                          \
    X(Bool, Wysiwyg_ShowBorders, true)                                                         \
    X(Bool, FormatCodeAfterWysiwyg, true)                                                      \
    X(Bool, Wysiwyg, false)                                                                    \
    X(Bool, UnicodeEditorek_WordWrap, true)                                                    \
    X(String, UnicodeEditorekFontName, "Tahoma")                                               \
    X(Integer, UnicodeEditorekFontSize, 8)                                                     \
    X(Integer, UnicodeEditorekFontCharset, 238)

// C++ type of the variable of each kind.
#define VORLAN_OPTION_TYPE_Bool bool
// This type has to stay in step with OptionVariable and OptionDefault, which hold int32_t* and
// int32_t. With a wider type here, the address of the variable would match no alternative of
// OptionVariable and a table row built from it would not compile.
#define VORLAN_OPTION_TYPE_Integer int32_t
// The form $00BBGGRR leaves the top byte zero, so plain colours run from 0 to $00FFFFFF, or
// 16777215, and fit a signed 32-bit number without turning negative. Because the type equals that
// of Integer, both kinds end up in the same int32_t* alternative.
#define VORLAN_OPTION_TYPE_Colour int32_t
// The variable owns its text, while the default in the list is just a pointer to a literal.
// Resetting an option of this kind therefore builds new ANSI text from the UTF-8 default instead
// of pointing the variable at it.
#define VORLAN_OPTION_TYPE_String AnsiString
// Being ordinary text, the variable accepts strings that name no key combination; the type itself
// checks nothing. Code that assigns PipetaHotKey has to supply the same text form as its default,
// "CTRL+L".
#define VORLAN_OPTION_TYPE_Shortcut AnsiString
// This is the third kind that maps to AnsiString, after String and Shortcut. A visitor over
// OptionVariable sees the same AnsiString* for the three of them, so code that moves values must
// look at the kind before it chooses how to read or write the text.
#define VORLAN_OPTION_TYPE_Protected AnsiString
// Using the enumeration instead of an integer lets callers compare the variable with thsMDN
// directly. It also gives the option its own alternative in both variants, so here the pointer
// type alone already identifies the kind.
#define VORLAN_OPTION_TYPE_TagHelp TTagHelpSource
// The variable holds the enumeration value while the store holds its name, so a mover has to
// translate in both directions. With chsW3C, for example, memory holds 1 and the store holds the
// name at position 1 of CSSHelpSourceNames.
#define VORLAN_OPTION_TYPE_CSSHelp TCSSHelpSource
// The variable holds the program's own encoding code, never the stored number. Code that uses
// DefaultEncodingOpen therefore compares it with constants such as kEncUtf8 or kEncAnsi, and 13 in
// the sense of kStoredOpenNoConversion has no place outside the store.
#define VORLAN_OPTION_TYPE_EncodingOpen TEncodingCode
// Since this is the same type as for EncodingOpen, the two variables can be assigned to each other
// directly in memory. The difference between them appears when they are moved to or from the
// store, where each has its own conversion pair.
#define VORLAN_OPTION_TYPE_EncodingSave TEncodingCode

// Pasting kind onto the prefix forms the name of a type macro, which is then expanded in turn:
// X(Integer, ThumbnailSize, 94) becomes extern int32_t ThumbnailSize; and the default is dropped.
// The semicolon comes from here, so the rows carry none. Because of extern this reserves no
// storage; each variable needs exactly one definition in a source file, or the program does not
// link.
#define VORLAN_DECLARE_OPTION(kind, var, def) extern VORLAN_OPTION_TYPE_##kind var;
// It takes a fourth argument because XN rows carry a value name, which plays no part in a
// declaration. XN(Bool, BR_on_Enter, "<BR>_on_Enter", false) becomes extern bool BR_on_Enter; and
// both the name and the default are left out. The type is found in the same way as for X rows, so
// the two forms can't drift apart.
#define VORLAN_DECLARE_NAMED_OPTION(kind, var, key, def) extern VORLAN_OPTION_TYPE_##kind var;
// The lists are macros that receive other macros by name, so this is where their rows turn into
// declarations. It has to come after the enumerations and the type macros, since those are looked
// up on expansion. The two helper macros are undefined right afterwards, whereas the lists and
// type macros stay defined for any file that includes this header and wants to expand the rows for
// another purpose.
VORLAN_MAIN_OPTIONS(VORLAN_DECLARE_OPTION, VORLAN_DECLARE_NAMED_OPTION)
VORLAN_EDITOR_OPTIONS(VORLAN_DECLARE_OPTION, VORLAN_DECLARE_NAMED_OPTION)
#undef VORLAN_DECLARE_OPTION
#undef VORLAN_DECLARE_NAMED_OPTION

using OptionVariable =
    std::variant<bool*, int32_t*, AnsiString*, TTagHelpSource*, TCSSHelpSource*, TEncodingCode*>;
// String defaults are UTF-8 text.
using OptionDefault = std::variant<bool, int32_t, const char*, TTagHelpSource, TCSSHelpSource, TEncodingCode>;

// One row of the table ties a place in the store to a variable in memory. The kind, the pointer
// and the default have to agree: Integer goes with int32_t* and int32_t, String with AnsiString*
// and const char*. The struct does not enforce this, so a mismatched row would compile and go
// wrong when the variant is accessed. For the file view option the row holds "Main",
// "File_view_Style", Integer, the address of File_View_Style and 4.
struct GlobalOption {
    // The row does not own this text, so it must point to something that lives as long as the
    // table, such as a literal. Compare it by content, for instance through a string_view:
    // comparing two const char* values compares addresses, and equal section names may lie at
    // different ones.
    const char* section;  // "Main" or "Editor"
    // For X rows this is the variable's own name, which makes that name part of the stored format.
    // Renaming the variable alone makes the load look under the new name, find nothing and give
    // the default, so the user's setting is lost. To rename one and keep saved values, turn the
    // row into XN with the old name, in the way Dyn_preview_delay is stored as
    // "Dyn_preview_Delay".
    const char* name;     // value name in the store
    // The variants can't replace this field. Integer and Colour share int32_t*, String, Shortcut
    // and Protected share AnsiString*, and the two encoding kinds share TEncodingCode*. Within
    // these groups the kind alone tells which stored form to use.
    OptionKind kind;
    // The row holds a pointer, not a copy, so a value loaded through the table is at once what the
    // rest of the program reads from the global. A default-constructed variant would hold a null
    // bool*, the first alternative, so a row must be given its address when it is built.
    OptionVariable variable;
    // The alternatives stand in the same order as in OptionVariable, so index 0 is bool for bool*
    // and index 2 is const char* for AnsiString*. Only the text pair differs in type and needs
    // converting; for the others the default can be assigned as it is. The text pointer is not
    // owned either and must outlive the table, which the literals in the lists do.
    OptionDefault def;
};

// Every option of both sections, in the order of the settings load.
const std::vector<GlobalOption>& GlobalOptionTable();

// Sets every option variable to its default.
void ResetGlobalOptionsToDefaults();
// The table movers: read every option (a missing or unreadable value gives the default)
// with the reading rules of the options, and write every option back in one batch.
// The settings load and save sequences call these for their share of the options.
void LoadGlobalOptionsFromStore();
// This writes what memory holds, whether or not it was ever loaded, so a save before
// LoadGlobalOptionsFromStore would replace the user's values with whatever the variables contain.
// It also explains the need for GlobalOptionWritten: if a toggle stores "0" for Tabs while the
// variable is still true, the next save would put "1" back. Once the variable has read the value
// again it is false, and the save writes "0".
void SaveGlobalOptionsToStore();
// The store's writers tell of every value written or deleted: when it is one of the
// options, its variable reads it again. A routine that writes an option straight into the
// store (a toggle, a dialog) is thereby never undone by the next save from memory.
void GlobalOptionWritten(std::string_view section, std::string_view name);

// The name of the built-in icon set ("Domyślny" as ANSI text).
AnsiString DefaultIconSetName();

// Member names of the help-source enumerations, in member order.
const std::vector<std::string_view>& TagHelpSourceNames();
// A name's position equals the value of its enumerator, so the entry at position 1 belongs to
// chsW3C. That serves both directions: the value picks the name when saving, and the position
// found gives the value when loading. The list must have as many entries as the enumeration has
// members, here three; with fewer, indexing by the last member would run past the end.
const std::vector<std::string_view>& CSSHelpSourceNames();

// The numbers DefaultEncodingOpen and DefaultEncodingSave are stored as. The open
// encoding "no conversion" (kEncAnsi) is stored as a number of its own, never as UTF-8.
inline constexpr int32_t kStoredOpenNoConversion = 13;
// The argument is the plain number as read from the store, so it may be one that no option was
// ever saved as. The value 13, kStoredOpenNoConversion, gives kEncAnsi. Casting the number
// straight to TEncodingCode instead would lose this rule and turn "no conversion" into something
// else.
TEncodingCode DefaultEncodingOpenFromStored(int32_t number);
// This is a function of its own because the special number 13 is laid down for the open encoding,
// not for this one. Use it solely for DefaultEncodingSave; both functions take an int32_t and
// return the same type, so the compiler will not notice if they are swapped.
TEncodingCode DefaultEncodingSaveFromStored(int32_t number);
// This is the way back for DefaultEncodingOpenFromStored, and the two have to be changed together.
// With kEncAnsi it gives 13, and reading 13 gives kEncAnsi again, so the choice survives a save
// and a load. Were it stored under the number for UTF-8, the next load would bring back UTF-8 and
// files would be converted against the user's setting.
int32_t DefaultEncodingOpenToStored(TEncodingCode code);
// Its result is meant for the stored DefaultEncodingSave value and has to be read back with
// DefaultEncodingSaveFromStored. A change to one number here alters the meaning of settings
// already saved, so the reading side must go on accepting the numbers written before.
int32_t DefaultEncodingSaveToStored(TEncodingCode code);

} // namespace foundation
