// Prints where FLTK's file chooser, which both file dialogs show, has the
// controls that the real-window scripts click, in the layout of
// print_page_layout under the page "FLTK file chooser":
//   CAPTION<tab>NAME<tab>LEFT TOP WIDTH HEIGHT
// in the chooser's client area. The dialogs take the chooser as FLTK lays it
// out and move neither of these.
#include <cstdio>

#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>

namespace {

void PrintWidgets(const Fl_Group& group) {
    for (int i = 0; i < group.children(); ++i) {
        const Fl_Widget* child = group.child(i);
        const char* name = dynamic_cast<const Fl_File_Input*>(child)      ? "NameField"
                           : dynamic_cast<const Fl_Return_Button*>(child) ? "OkButton"
                                                                         : nullptr;
        if (name != nullptr)
            std::printf("FLTK file chooser\t%s\t%d %d %d %d\n", name, child->x(), child->y(), child->w(), child->h());
        if (const auto* inner = dynamic_cast<const Fl_Group*>(child)) PrintWidgets(*inner);
    }
}

}  // namespace

int main() {
    Fl_File_Chooser chooser(".", "*", Fl_File_Chooser::SINGLE, "");
    PrintWidgets(*chooser.newButton->window());
    return 0;
}
