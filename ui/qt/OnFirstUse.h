#pragma once
// Windows made when they are first used. The program's dialogs are built the
// first time a command shows one or reads its state, then kept and shown
// again for the rest of the run, so the start puts up the main window without
// building dialogs a day may never open. A dialog made late is the one the
// start would have made: it reads the program's state when it is built, as
// it did at the start, and the state it holds itself begins as it did then.
#include <functional>
#include <memory>
#include <utility>

namespace quarnell {

// Owns one window, made by `make` on the first get().
template <class Window>
class OnFirstUse {
public:
    using Make = std::function<std::unique_ptr<Window>()>;
    explicit OnFirstUse(Make make) : make_(std::move(make)) {}
    OnFirstUse(const OnFirstUse&) = delete;
    OnFirstUse& operator=(const OnFirstUse&) = delete;

    Window& get() {
        if (!window_) window_ = make_();
        return *window_;
    }
    // The window when it was made already, else nullptr.
    Window* made() const { return window_.get(); }

private:
    Make make_;
    std::unique_ptr<Window> window_;
};

// How a command holds the window it uses: one made when first used, or one
// that exists already. Either must outlive the command.
template <class Window>
class WindowRef {
public:
    // NOLINTNEXTLINE(google-explicit-constructor): a window made already
    WindowRef(Window& window)
        : get_([&window]() -> Window& { return window; }), made_([&window] { return &window; }) {}
    // NOLINTNEXTLINE(google-explicit-constructor): made on the first use
    WindowRef(OnFirstUse<Window>& window)
        : get_([&window]() -> Window& { return window.get(); }), made_([&window] { return window.made(); }) {}

    // The window, made now when it was not yet.
    Window& operator*() const { return get_(); }
    Window* operator->() const { return &get_(); }
    // The window when it was made already, else nullptr (it is not made).
    Window* ifMade() const { return made_(); }

private:
    std::function<Window&()> get_;
    std::function<Window*()> made_;
};

}  // namespace quarnell
