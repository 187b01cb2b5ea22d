// Buttons, default and escape answers of the message box styles.
#include "platform/win32/core/message_box_style.h"

namespace win32 {

// Splits a MessageBoxA type into its masked fields and looks up buttons, default and icon.
// DefaultAnswer builds on ButtonsOf, whose checked default index always points at a filled button.
BoxButtons ButtonsOf(UINT type) {
    constexpr BoxButton ok = {IDOK, "OK"};
    constexpr BoxButton cancel = {IDCANCEL, "Cancel"};
    constexpr BoxButton abort = {IDABORT, "Abort"};
    constexpr BoxButton retry = {IDRETRY, "Retry"};
    constexpr BoxButton ignore = {IDIGNORE, "Ignore"};
    constexpr BoxButton yes = {IDYES, "Yes"};
    constexpr BoxButton no = {IDNO, "No"};
    BoxButtons result = {};
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            result = BoxButtons{{ok, cancel, {}}, 2, 0, IDCANCEL};
            break;
        case MB_ABORTRETRYIGNORE:
            // No button here is a plain way out, so Escape gives 0, no answer.
            result = BoxButtons{{abort, retry, ignore}, 3, 0, 0};
            break;
        case MB_YESNOCANCEL:
            result = BoxButtons{{yes, no, cancel}, 3, 0, IDCANCEL};
            break;
        case MB_YESNO:
            result = BoxButtons{{yes, no, {}}, 2, 0, IDNO};
            break;
        case MB_RETRYCANCEL:
            result = BoxButtons{{retry, cancel, {}}, 2, 0, IDCANCEL};
            break;
        default:  // MB_OK and the styles not known here
            result = BoxButtons{{ok, {}, {}}, 1, 0, IDOK};
            break;
    }
    // The field counts in steps of 0x100, so MB_DEFBUTTON2 gives 1. A default past the last button
    // falls back to the first: MB_YESNO with MB_DEFBUTTON3 gives 2, not below 2, so Yes.
    int defaultIndex = static_cast<int>((type & MB_DEFMASK) >> 8);
    result.defaultIndex = defaultIndex < result.count ? defaultIndex : 0;
    return result;
}

int DefaultAnswer(UINT type) {
    BoxButtons buttons = ButtonsOf(type);
    return buttons.buttons[buttons.defaultIndex].id;
}

BoxIcon IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
            return BoxIcon::Error;
        case MB_ICONEXCLAMATION:
            return BoxIcon::Warning;
        // BoxIcon has no question picture, so questions share the information one.
        case MB_ICONQUESTION:
        case MB_ICONASTERISK:
            return BoxIcon::Information;
        default:
            return BoxIcon::None;
    }
}

}  // namespace win32
