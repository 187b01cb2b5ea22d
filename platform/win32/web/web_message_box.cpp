// A message box as a <dialog> of the page, shown with showModal: the rest of the page takes no
// input until it is answered, as the owner window takes none under a Win32 message box.
#include "platform/win32/web/web_message_box.h"

#include <emscripten.h>

#include "platform/win32/core/message_box_style.h"

// clang-format off
EM_ASYNC_JS(int, lumaveth_page_dialog, (const char* caption, const char* text, const char* icon,
                                        const int* ids, const char* const* labels, int count,
                                        int defaultIndex, int escapeId), {
    if (typeof document === 'undefined' || typeof HTMLDialogElement === 'undefined') {
        return HEAP32[(ids >> 2) + defaultIndex];
    }
    const dialog = document.createElement('dialog');
    dialog.className = 'lumaveth-box';
    const iconName = UTF8ToString(icon);
    if (iconName) dialog.classList.add('lumaveth-box-' + iconName);
    const title = document.createElement('div');
    title.className = 'lumaveth-box-caption';
    title.textContent = UTF8ToString(caption);
    const body = document.createElement('div');
    body.className = 'lumaveth-box-text';
    // Line ends as CR LF or LF: the carriage returns go, the line feeds break the lines (the
    // style's white-space: pre-line). No escapes here: this source is carried in a string.
    body.textContent = UTF8ToString(text).split(String.fromCharCode(13)).join("");
    const row = document.createElement('div');
    row.className = 'lumaveth-box-buttons';
    dialog.append(title, body, row);
    const answer = await new Promise((resolve) => {
        const buttons = [];
        for (let i = 0; i < count; ++i) {
            const button = document.createElement('button');
            button.type = 'button';
            button.textContent = UTF8ToString(HEAP32[(labels >> 2) + i]);
            const id = HEAP32[(ids >> 2) + i];
            button.dataset.id = String(id);
            button.addEventListener('click', () => resolve(id));
            row.append(button);
            buttons.push(button);
        }
        // Escape answers No or Cancel; in a box without either it does nothing.
        dialog.addEventListener('cancel', (event) => {
            event.preventDefault();
            if (escapeId) resolve(escapeId);
        });
        (document.getElementById('lumaveth-screen') || document.body).append(dialog);
        dialog.showModal();
        buttons[defaultIndex].focus();
    });
    dialog.close();
    dialog.remove();
    return answer;
});
// clang-format on

namespace win32 {

namespace {

const char* IconName(UINT type) {
    switch (IconOf(type)) {
        case BoxIcon::Error:
            return "error";
        case BoxIcon::Warning:
            return "warning";
        case BoxIcon::Information:
            return (type & MB_ICONMASK) == MB_ICONQUESTION ? "question" : "information";
        default:
            return "";
    }
}

}  // namespace

int ShowPageMessageBox(HWND, const char* text, const char* caption, UINT type) {
    const BoxButtons buttons = ButtonsOf(type);
    int ids[3] = {};
    const char* labels[3] = {};
    for (int i = 0; i < buttons.count; ++i) {
        ids[i] = buttons.buttons[i].id;
        labels[i] = buttons.buttons[i].text;
    }
    return lumaveth_page_dialog(caption != nullptr ? caption : "Error", text != nullptr ? text : "",
                                IconName(type), ids, labels, buttons.count, buttons.defaultIndex,
                                buttons.escapeId);
}

}  // namespace win32
