// The registry through which the host delivers events (file drops) to the
// page: listen(name, handler) returns the function that unsubscribes;
// emit(name, payload) calls the handlers of that name from the most recently
// subscribed to the first, each with { event, payload }.
(function () {
  if (window.__ZEL_EVENTS__) return;
  const handlers = new Map();
  let nextId = 0;

  function listen(name, handler) {
    if (typeof handler !== "function") throw new TypeError("handler must be a function");
    const id = ++nextId;
    if (!handlers.has(name)) handlers.set(name, []);
    handlers.get(name).push({ id: id, handler: handler });
    return function unlisten() {
      const list = handlers.get(name);
      if (!list) return;
      const at = list.findIndex(function (entry) { return entry.id === id; });
      if (at >= 0) list.splice(at, 1);
    };
  }

  function emit(name, payload) {
    const list = (handlers.get(name) || []).slice().reverse();
    for (const entry of list) {
      try {
        entry.handler({ event: name, payload: payload });
      } catch (e) {
        console.error(e);
      }
    }
  }

  Object.defineProperty(window, "__ZEL_EVENTS__", { value: Object.freeze({ listen: listen, emit: emit }) });
})();
