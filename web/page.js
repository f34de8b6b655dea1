// The PC screen of trvl serve: xterm.js shows the bytes of the tab's run of
// trvl (binary WebSocket messages both ways, unchanged), scaled to the
// largest size at which all 80x25 cells fit the window. Text messages from
// the server tell of the run's printouts and of its end.
'use strict';

(function () {
  const kColumns = 80;
  const kRows = 25;
  const kTexts = {
    ended: 'The program has ended.',
    refused: 'The server did not start a run: all its sessions may be in use, or it has stopped. ' +
             'Try a new run in a moment.',
    lost: 'The connection to the server was lost.',
  };
  // The PC's sixteen colours, in the order of the ANSI colours.
  const kTheme = {
    background: '#000000', foreground: '#aaaaaa', cursor: '#aaaaaa',
    black: '#000000', red: '#aa0000', green: '#00aa00', yellow: '#aa5500',
    blue: '#0000aa', magenta: '#aa00aa', cyan: '#00aaaa', white: '#aaaaaa',
    brightBlack: '#555555', brightRed: '#ff5555', brightGreen: '#55ff55',
    brightYellow: '#ffff55', brightBlue: '#5555ff', brightMagenta: '#ff55ff',
    brightCyan: '#55ffff', brightWhite: '#ffffff',
  };

  const screen = document.getElementById('screen');
  const notice = document.getElementById('notice');
  const noticeText = document.getElementById('notice-text');
  const printouts = document.getElementById('printouts');
  const printoutList = document.getElementById('printout-list');
  const printoutView = document.getElementById('printout-view');
  const encoder = new TextEncoder();

  const term = new Terminal({
    cols: kColumns, rows: kRows, scrollback: 0, fontSize: 16,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", monospace',
    theme: kTheme, drawBoldTextInBrightColors: false, minimumContrastRatio: 1,
    cursorBlink: false, allowTransparency: false,
  });
  term.open(screen);

  // The font size at which the screen fills the window, proportions kept.
  function fit() {
    const rows = screen.querySelector('.xterm-screen');
    if (!rows) return;
    for (let pass = 0; pass < 2; ++pass) {
      const box = rows.getBoundingClientRect();
      if (box.width === 0 || box.height === 0) return;
      const room = { width: window.innerWidth - 8, height: window.innerHeight - 8 };
      const scale = Math.min(room.width / box.width, room.height / box.height);
      const size = Math.max(6, Math.floor(term.options.fontSize * scale * 10) / 10);
      if (Math.abs(size - term.options.fontSize) < 0.1) return;
      term.options.fontSize = size;
    }
  }
  window.addEventListener('resize', fit);
  requestAnimationFrame(fit);

  let socket = null;

  function send(bytes) {
    if (socket && socket.readyState === WebSocket.OPEN) socket.send(bytes);
  }
  term.onData((data) => send(encoder.encode(data)));
  term.onBinary((data) => send(Uint8Array.from(data, (c) => c.charCodeAt(0))));

  function showNotice(text) {
    noticeText.textContent = text;
    notice.hidden = false;
    document.getElementById('new-run').focus();
  }

  function addPrintout(message) {
    const item = document.createElement('li');
    const link = document.createElement('a');
    link.href = message.url;
    link.textContent = message.title;
    link.download = message.file;
    const view = document.createElement('button');
    view.type = 'button';
    view.textContent = 'Show';
    view.addEventListener('click', () => { printoutView.src = message.url; });
    item.append(link, ' ', view);
    printoutList.append(item);
    printouts.hidden = false;
    printoutView.src = message.url;
  }

  function connect() {
    notice.hidden = true;
    term.reset();
    const scheme = location.protocol === 'https:' ? 'wss://' : 'ws://';
    const opened = { yes: false, ended: false };
    socket = new WebSocket(scheme + location.host + '/session');
    socket.binaryType = 'arraybuffer';
    socket.onopen = () => { opened.yes = true; term.focus(); };
    socket.onmessage = (event) => {
      if (typeof event.data !== 'string') {
        term.write(new Uint8Array(event.data));
        return;
      }
      const message = JSON.parse(event.data);
      if (message.type === 'printout') addPrintout(message);
      if (message.type === 'end') opened.ended = true;
    };
    socket.onclose = () => {
      socket = null;
      showNotice(opened.ended ? kTexts.ended : opened.yes ? kTexts.lost : kTexts.refused);
    };
  }
  document.getElementById('new-run').addEventListener('click', connect);
  connect();
})();
