// Window classes and captions of the client, as the routines look them up.
#pragma once

#include <string_view>

namespace aol {

inline constexpr std::string_view kFrameClass = "AOL Frame25";
inline constexpr std::string_view kMdiClass = "MDIClient";
inline constexpr std::string_view kChildClass = "AOL Child";
inline constexpr std::string_view kRichTextClass = "RICHCNTL";
inline constexpr std::string_view kListClass = "_AOL_Listbox";
inline constexpr std::string_view kIconClass = "_AOL_Icon";
inline constexpr std::string_view kStaticClass = "_AOL_Static";
inline constexpr std::string_view kToolbarOuterClass = "AOL Toolbar";
inline constexpr std::string_view kToolbarInnerClass = "_AOL_Toolbar";
inline constexpr std::string_view kComboClass = "_AOL_Combobox";
inline constexpr std::string_view kEditClass = "Edit";
inline constexpr std::string_view kMessageBoxClass = "#32770";
inline constexpr std::string_view kMessageBoxCaption = "America Online";
inline constexpr std::string_view kButtonClass = "Button";
inline constexpr std::string_view kPlainStaticClass = "Static";
inline constexpr std::string_view kEditFieldClass = "_AOL_Edit";
inline constexpr std::string_view kCheckboxClass = "_AOL_Checkbox";
inline constexpr std::string_view kGlyphClass = "_AOL_Glyph";
inline constexpr std::string_view kViewClass = "_AOL_View";
inline constexpr std::string_view kFontComboClass = "_AOL_FontCombo";
inline constexpr std::string_view kModalClass = "_AOL_Modal";
inline constexpr std::string_view kPopupMenuClass = "#32768";
inline constexpr std::string_view kTreeClass = "_AOL_Tree";
inline constexpr std::string_view kTabControlClass = "_AOL_TabControl";
inline constexpr std::string_view kTabPageClass = "_AOL_TabPage";

}  // namespace aol
