#pragma once
// Tests and benchmarks reach the private controls and state of the window, its
// pages and the band entries through this friend of theirs; the program itself
// never does. Each of those classes keeps its controls in `ui` and its state in
// `state`; a band page keeps its band entry in `Bands`.

struct TestAccess {
    template <class T> static auto& Ui(T& object) { return object.ui; }
    template <class T> static auto& State(T& object) { return object.state; }
    template <class Page> static auto& Bands(Page& page) { return page.Bands; }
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
