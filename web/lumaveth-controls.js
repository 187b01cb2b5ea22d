// The bar of controls for a screen with no keys (shown where the primary pointer is coarse): each
// button is one of the program's keys. Pressing it gives the program's canvas the key's keydown
// and letting go its keyup, through the same page events and the same key path of the web host as
// the key itself, so the program sees the window messages of that key: H and P hold while the
// button is held, a tap of Esc, F4 or F12 is a press. A button never takes the focus from the
// canvas (that would release the keys held), and the canvas's touches neither scroll nor zoom the
// page (the style's touch-action).
'use strict';
(function () {
  const bar = document.getElementById('lumaveth-controls');
  if (!bar) return;

  // The DOM's key and code of each key a button can send.
  const keys = {
    Escape: {key: 'Escape', code: 'Escape'},
    F4: {key: 'F4', code: 'F4'},
    F12: {key: 'F12', code: 'F12'},
    H: {key: 'h', code: 'KeyH'},
    P: {key: 'p', code: 'KeyP'},
    Control: {key: 'Control', code: 'ControlLeft'},
    L: {key: 'l', code: 'KeyL'},
  };

  const canvas = () => document.querySelector('canvas.lumaveth-window:not([hidden])');

  function send(type, names) {
    const target = canvas();
    if (!target) return false;
    // The keys go to the canvas with the focus, as a key of the keyboard would.
    if (document.activeElement !== target) target.focus({preventScroll: true});
    const ctrlKey = names.includes('Control');
    for (const name of names) {
      target.dispatchEvent(new KeyboardEvent(type, {...keys[name], ctrlKey, bubbles: true, cancelable: true}));
    }
    return true;
  }

  for (const button of bar.querySelectorAll('button[aria-keyshortcuts]')) {
    // "Control+L": Ctrl goes down first and up last.
    const names = button.getAttribute('aria-keyshortcuts').split('+');
    let pointer = null;
    const press = (event) => {
      event.preventDefault();
      if (pointer !== null || !send('keydown', names)) return;
      pointer = event.pointerId;
      button.setPointerCapture(pointer);
      button.classList.add('lumaveth-pressed');
    };
    const release = (event) => {
      if (event.pointerId !== pointer) return;
      pointer = null;
      button.classList.remove('lumaveth-pressed');
      send('keyup', [...names].reverse());
    };
    button.addEventListener('pointerdown', press);
    button.addEventListener('pointerup', release);
    button.addEventListener('pointercancel', release);
    button.addEventListener('lostpointercapture', release);
    // No focus for the button and no menu of a long press: the touch is the key's alone.
    button.addEventListener('touchstart', (event) => event.preventDefault(), {passive: false});
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('contextmenu', (event) => event.preventDefault());
    // Activated without a pointer (a screen reader, Enter or Space after Tab): a press held for a
    // few frames, so that the program sees it whatever its frame rate.
    button.addEventListener('click', (event) => {
      if (event.detail !== 0 || pointer !== null || !send('keydown', names)) return;
      setTimeout(() => send('keyup', [...names].reverse()), 150);
    });
  }
})();
