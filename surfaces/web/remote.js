// The browser remote: every element with data-control drives the control of
// that name (a name by meaning, such as "picture/1"), and follows it. The
// console tells its changes under each control's own name; the snapshot
// gives the names by meaning that stand for them.
"use strict";
(function () {
  const pictures = ["1", "2", "3", "4", "5", "6", "7", "8", "==", "Z", "X", "C", "V", "B", "N", "M"];
  const latchMode = document.getElementById("latchMode");
  const values = {};  // by the control's own name
  const aliases = {};  // a name by meaning: the control's own name
  let socket = null;
  let retry = 0;
  function own(name) { return aliases[name] || name; }

  const pads = document.getElementById("pads");
  for (const [k, caption] of pictures.entries()) {
    const b = document.createElement("button");
    b.dataset.control = "picture/" + (k + 1);
    b.dataset.kind = "pad";
    b.textContent = caption;
    pads.appendChild(b);
  }
  const entries = document.getElementById("entries");
  for (let k = 1; k <= 20; ++k) {
    const b = document.createElement("button");
    b.dataset.control = "conveyor/" + k;
    b.dataset.kind = "command";
    b.textContent = String(k);
    entries.appendChild(b);
  }

  function send(text) {
    if (socket && socket.readyState === WebSocket.OPEN) socket.send(text);
  }
  // A change this page makes: the console sends it to every other page but
  // not back here, so the page shows it at once itself.
  function change(verb, name, value) {
    send(verb + " " + name + " " + value);
    show(own(name), value);
  }
  // name: the control's own name, as the console tells it.
  function show(name, value) {
    values[name] = value;
    // A press that waits for the beat: its pad or button shows it waits.
    if (name.startsWith("wait/")) {
      const pressed = name.slice(5);
      for (const el of document.querySelectorAll("[data-control]"))
        if (own(el.dataset.control) === pressed) el.classList.toggle("waiting", value !== 0);
      return;
    }
    for (const el of document.querySelectorAll("[data-control]")) {
      if (own(el.dataset.control) !== name || el.dataset.kind === "command") continue;
      el.classList.toggle("on", value !== 0);
      if (el.dataset.kind === "pad") el.classList.toggle("latched", value !== 0 && !el.dataset.held);
    }
  }
  function showStatus(s) {
    document.getElementById("scene").textContent = s.scene;
    document.getElementById("scenes").textContent = s.scenes;
    document.getElementById("tempo").textContent = s.tempo;
    document.getElementById("sync").textContent = s.sync || "";
    s.captions.forEach((caption, i) => {
      const b = entries.children[i];
      b.textContent = caption;
      b.classList.toggle("empty", /пусто/.test(caption));
    });
  }

  // Commands and switches: a tap. Pads: on while a finger holds them (as
  // many at once as there are fingers); in latch mode a tap keeps one on,
  // and a tap on a kept one lets it go.
  for (const el of document.querySelectorAll("[data-control]")) {
    const name = el.dataset.control;
    const kind = el.dataset.kind;
    el.addEventListener("contextmenu", (e) => e.preventDefault());
    if (kind === "command") {
      el.addEventListener("click", () => send("set " + name + " 1"));
    } else if (kind === "mode") {
      el.addEventListener("click", () => change("set", name, 1));
    } else if (kind === "switch") {
      el.addEventListener("click", () => change("set", name, values[own(name)] ? 0 : 1));
    } else if (kind === "pad") {
      const up = (e) => {
        if (!el.dataset.held) return;
        e.preventDefault();
        delete el.dataset.held;
        el.classList.remove("pressed");
        change("hold", name, 0);
      };
      el.addEventListener("pointerdown", (e) => {
        e.preventDefault();
        el.setPointerCapture(e.pointerId);
        // A kept pad lets go at a tap; with "фиксация" a tap keeps it.
        if (values[own(name)] || latchMode.checked) {
          change("set", name, values[own(name)] ? 0 : 1);
          return;
        }
        el.dataset.held = "1";
        el.classList.add("pressed");
        change("hold", name, 1);
      });
      el.addEventListener("pointerup", up);
      el.addEventListener("pointercancel", up);
    }
  }

  function again() {
    retry = Math.min(retry + 1, 5);
    setTimeout(connect, 300 * retry);
  }

  // The monitor: channels 1..255 as they leave, asked for only while open.
  const monitorView = document.getElementById("monitorView");
  const monitor = document.getElementById("monitor");
  const cells = [];
  for (let c = 1; c <= 255; c++) {
    const cell = document.createElement("div");
    cell.className = "cell";
    cell.innerHTML = "<small>" + c + "</small><b>0</b>";
    cell.title = "Канал " + c;
    monitor.appendChild(cell);
    cells.push(cell.lastChild);
  }
  function showMonitor(levels) {
    for (let i = 0; i < cells.length && i < levels.length; i++) {
      const v = String(levels[i]);
      if (cells[i].textContent !== v) cells[i].textContent = v;
      cells[i].parentNode.classList.toggle("lit", levels[i] > 0);
    }
  }
  function watchMonitor() {
    if (socket && socket.readyState === 1) socket.send(monitorView.open ? "monitor on" : "monitor off");
  }
  monitorView.addEventListener("toggle", watchMonitor);

  function connect() {
    const link = document.getElementById("link");
    socket = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/socket");
    socket.onopen = () => { retry = 0; link.textContent = "связь"; link.className = "link on"; watchMonitor(); };
    socket.onmessage = (e) => {
      const m = JSON.parse(e.data);
      if (m.refused) {
        const r = document.getElementById("refused");
        r.textContent = m.refused;
        r.hidden = false;
        retry = -1;
        return;
      }
      if (m.aliases) Object.assign(aliases, m.aliases);
      if (m.controls) for (const name in m.controls) show(name, m.controls[name]);
      if (m.status) showStatus(m.status);
      if (m.c !== undefined) show(m.c, m.v);
      if (m.monitor) showMonitor(m.monitor);
    };
    socket.onclose = () => {
      link.textContent = "нет связи";
      link.className = "link off";
      if (retry < 0) return;
      // Refused for its key (a new key was made), the page says so and stops
      // trying; a console out of reach is tried again.
      fetch("/remote.css", {cache: "no-store", credentials: "same-origin"}).then((r) => {
        if (r.status === 403) {
          retry = -1;
          link.textContent = "ключ изменён";
          const notice = document.getElementById("refused");
          notice.textContent = "Ключ пульта изменён: откройте новый адрес (QR-код на странице «Опции» пульта)";
          notice.hidden = false;
          return;
        }
        again();
      }, again);
    };
  }
  connect();
})();
