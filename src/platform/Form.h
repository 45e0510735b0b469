#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace kavro {

// A window of the program with the life of the original's forms: it is loaded on first
// use (the constructor builds the controls, then Form_Load runs), can be shown, hidden,
// shown modally and unloaded, and a later use loads it afresh.
//
// It opens wholly on the screen, centred over the window that opened it as far as the
// screen lets it (or beside that window, where it is used side by side with it), unless
// the program gave it a place first; a window larger than the screen keeps its top left
// corner on it, so that its title bar can be reached. Its title bar offers what its window
// flags give, and the window manager cannot do more (HoldToTitleBar): a window without a
// minimise (maximise) button is never left minimised (maximised). A window shown modally
// is a dialog: a close box and no minimise or maximise button.
class Form : public QWidget {
    Q_OBJECT

public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // The load event; runs once the controls exist.
    virtual void Form_Load() {}
    // Unloading (the close box or unload()); setting cancel keeps the form loaded.
    virtual void Form_Unload(bool& cancel) { Q_UNUSED(cancel) }
    // The window became the active one: it was shown, or it came back from another window
    // of the program. Coming back from another program, a message box or a popup is no
    // activation of the form: the focus stays where the user left it.
    virtual void Form_Activate() {}
    // With key preview on, the form sees every key of its controls first. Setting the key
    // code or the character to 0 keeps it from the control.
    virtual void Form_KeyDown(int& keyCode, Qt::KeyboardModifiers modifiers)
    {
        Q_UNUSED(keyCode)
        Q_UNUSED(modifiers)
    }
    virtual void Form_KeyPress(int& keyAscii) { Q_UNUSED(keyAscii) }

    void Show();      // modeless
    void ShowModal(); // returns once the form is hidden or unloaded
    void Hide();
    // Runs Form_Unload; unless it cancels, the form is hidden and destroyed. Returns
    // whether the form went away.
    bool unload();
    bool isUnloaded() const { return m_unloaded; }

    void setKeyPreview(bool on);

    // The form the observer was in last among those still on the screen: the window a
    // question stands on when it is asked between two windows (the one just answered gone,
    // no window active yet).
    static Form* lastActive();

    enum class Placement {
        OverOpener,   // centred over the window that opened it
        BesideOpener, // beside it, level with its top: to its right, else to its left, else as
                      // near as the screen allows
    };
    // Where the form opens the first time it is shown.
    void setPlacement(Placement placement) { m_placement = placement; }

signals:
    void hidden();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class Forms;
    void finishUnload();

    bool m_unloaded = false;
    bool m_keyPreview = false;
    bool m_inUnload = false;
    bool m_shownSinceActive = true; // shown (first, or again after hiding) and not yet active
    quint64 m_number;                // this form among all made
    bool m_placed = false;
    Placement m_placement = Placement::OverOpener;
};

// The default instance of each form class, created and loaded on first use.
class Forms {
public:
    template <class F>
    static F& get()
    {
        auto& slot = instances()[std::type_index(typeid(F))];
        if (slot.isNull() || slot->isUnloaded()) {
            F* form = new F();
            slot = form;
            form->Form_Load();
        }
        return static_cast<F&>(*slot);
    }

    // The same; when the form is not loaded yet, `setup` runs on the new form before its
    // load event (the caller's way of setting public variables the load reads). On a
    // loaded form `setup` runs at once.
    template <class F, class Setup>
    static F& get(Setup setup)
    {
        auto& slot = instances()[std::type_index(typeid(F))];
        if (slot.isNull() || slot->isUnloaded()) {
            F* form = new F();
            slot = form;
            setup(*form);
            form->Form_Load();
        } else {
            setup(static_cast<F&>(*slot));
        }
        return static_cast<F&>(*slot);
    }

    // The loaded default instance, or nullptr; never loads.
    template <class F>
    static F* loaded()
    {
        auto it = instances().find(std::type_index(typeid(F)));
        if (it == instances().end() || it->second.isNull() || it->second->isUnloaded())
            return nullptr;
        return static_cast<F*>(it->second.data());
    }

    template <class F>
    static bool unload()
    {
        F* form = loaded<F>();
        return form ? form->unload() : true;
    }

    // A form that is not a default instance (the class activity screen of a lesson):
    // created and loaded like one, owned by the caller's pointer.
    template <class F>
    static F* create()
    {
        F* form = new F();
        form->Form_Load();
        return form;
    }

    // Destroys every form without running its unload event: a clean slate for the next
    // test case. Also destroys forms made with create().
    static void destroyAll();

private:
    friend class Form;
    static std::unordered_map<std::type_index, QPointer<Form>>& instances();
};

} // namespace kavro
