#pragma once
// Tests and benchmarks reach the private controls and state of the window, its
// pages and the band entries through this friend of theirs; the program itself
// never does. Each of those classes keeps its controls in `ui` and its state in
// `state`; a band page keeps its band entry in `Bands`. The window builds a
// page hidden at start the first time anything reaches it; Panel2(window)...
// Panel5(window) reach it as the window's own code does, building it when it
// is not built yet (its pointer in `Ui(window)` is null until then).

struct TestAccess {
    template <class T> static auto& Ui(T& object) { return object.ui; }
    template <class T> static auto& State(T& object) { return object.state; }
    template <class Page> static auto& Bands(Page& page) { return page.Bands; }
    template <class Window> static auto& Panel2(Window& window) { return window.Panel2(); }
    template <class Window> static auto& Panel3(Window& window) { return window.Panel3(); }
    template <class Window> static auto& Panel4(Window& window) { return window.Panel4(); }
    template <class Window> static auto& Panel5(Window& window) { return window.Panel5(); }
};

template <class T> auto& Ui(T& object) {
    return TestAccess::Ui(object);
}
template <class T> auto& State(T& object) {
    return TestAccess::State(object);
}
template <class Page> auto& Bands(Page& page) {
    return TestAccess::Bands(page);
}
template <class Window> auto& Panel2(Window& window) {
    return TestAccess::Panel2(window);
}
template <class Window> auto& Panel3(Window& window) {
    return TestAccess::Panel3(window);
}
template <class Window> auto& Panel4(Window& window) {
    return TestAccess::Panel4(window);
}
template <class Window> auto& Panel5(Window& window) {
    return TestAccess::Panel5(window);
}
