#include "FltkWidgetSet.h"

#include <cstdlib>

#include <FL/Fl.H>
#include <FL/Fl_Image.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include "ClassicLook.h"
#include "Controls.h"
#include "Exception.h"
#include "FileDialog.h"
#include "FormPeer.h"
#include "Forms.h"
#include "MessageBox.h"
#include "ModalLoop.h"
#include "StdControls.h"
#include "TrackBar.h"

std::unique_ptr<FltkWidgetSet> FltkWidgetSet::Open(std::string& error) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        error = "No display: the wizard needs an X display, and DISPLAY is not set.";
        return nullptr;
    }
    Display* display = XOpenDisplay(name);
    if (!display) {
        error = std::string("Cannot open the X display \"") + name + "\".";
        return nullptr;
    }
    fl_open_display(display);
    classic::Install();
    Fl_Window::default_xclass(WindowClass);
    return std::unique_ptr<FltkWidgetSet>(new FltkWidgetSet);
}

void FltkWidgetSet::SetWindowIcon(const std::vector<Icon>& sizes) {
    // FLTK copies the pictures.
    std::vector<std::unique_ptr<Fl_RGB_Image>> images;
    std::vector<const Fl_RGB_Image*> pointers;
    for (const Icon& icon : sizes) {
        images.push_back(std::make_unique<Fl_RGB_Image>(icon.rgba, icon.size, icon.size, 4));
        pointers.push_back(images.back().get());
    }
    Fl_Window::default_icons(pointers.data(), static_cast<int>(pointers.size()));
}

namespace {

// Makes the peer of one control, its widget not yet in any group: the
// standard controls' (StdControls.h) or the track bar's (TrackBar.h).
std::unique_ptr<FltkPeer> MakeFltkControlPeer(TControl& control) {
    if (auto peer = MakeFltkStdControlPeer(control)) return peer;
    if (auto* trackBar = dynamic_cast<TTrackBar*>(&control)) return MakeFltkTrackBarPeer(*trackBar);
    throw Exception("No widget for the control " + control.Name());
}

// Gives every control under parent its peer, its widget in group, in the
// order the controls were created, which is the order they are drawn in.
void CreateChildPeers(TWinControl& parent, Fl_Group& group) {
    for (TControl* child : parent.Controls()) {
        std::unique_ptr<FltkPeer> peer = MakeFltkControlPeer(*child);
        group.add(peer->Widget());
        // A group moves its children with it: place it before they go in.
        peer->MirrorAll();
        if (Fl_Group* childGroup = peer->ChildGroup())
            CreateChildPeers(static_cast<TWinControl&>(*child), *childGroup);
        child->SetPeer(std::move(peer));
    }
}

}  // namespace

void FltkWidgetSet::CreatePeers(TForm& form) {
    Fl_Group::current(nullptr);
    auto peer = std::make_unique<FltkFormPeer>(form);
    CreateChildPeers(form, *peer->ChildGroup());
    peer->MirrorAll();
    form.SetPeer(std::move(peer));
}

TextExtent FltkWidgetSet::MeasureText(const AnsiString& text) {
    fl_font(classic::Font, classic::FontSize);
    // An empty caption still takes a line, as the library measures a blank.
    int width = 0, height = 0;
    fl_measure(text.empty() ? " " : text.c_str(), width, height, 0);
    return {width, height};
}

int FltkWidgetSet::ShowMessageBox(const MessageBoxRequest& request) { return RunFltkMessageBox(request); }

bool FltkWidgetSet::RunFileDialog(FileDialogRequest& request) { return RunFltkFileDialog(request); }

void FltkWidgetSet::Run() {
    while (!modal::Ending()) Fl::wait();
}

void FltkWidgetSet::ProcessMessages() { Fl::check(); }

void FltkWidgetSet::Terminate() { modal::EndAll(); }
