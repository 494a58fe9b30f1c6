#include "FileDialog.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_File_Browser.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Menu_Button.H>
#include <FL/Fl_Return_Button.H>

#include "Dialogs.h"
#include "FileDialogs.h"
#include "Files.h"
#include "MessageBox.h"
#include "ModalLoop.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

struct FilterEntry {
    std::string description;
    std::string pattern;  // FLTK's: "*.bmp", or "{*.bmp,*.dib}" for several masks
};

// The library's "description|mask|…" filter, masks separated by ';'.
std::vector<FilterEntry> FilterEntries(const AnsiString& filter) {
    std::vector<FilterEntry> entries;
    if (filter.empty()) return entries;
    const std::vector<std::string> fields = Split(filter, '|');
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        const std::vector<std::string> masks = Split(fields[i + 1], ';');
        std::string pattern;
        for (const std::string& mask : masks) pattern += (pattern.empty() ? "" : ",") + mask;
        if (masks.size() > 1) pattern = "{" + pattern + "}";
        entries.push_back({fields[i], pattern});
    }
    return entries;
}

// The widgets of FLTK's chooser that the dialog takes over; the chooser
// keeps them private, so they are found by kind.
struct ChooserWidgets {
    Fl_Choice* types = nullptr;
    Fl_Menu_Button* favourites = nullptr;
    Fl_File_Browser* list = nullptr;
    Fl_File_Input* name = nullptr;
    Fl_Return_Button* ok = nullptr;
};

void FindWidgets(Fl_Group& group, ChooserWidgets& found) {
    for (int i = 0; i < group.children(); ++i) {
        Fl_Widget* child = group.child(i);
        if (auto* w = dynamic_cast<Fl_Choice*>(child)) found.types = w;
        else if (auto* w = dynamic_cast<Fl_Menu_Button*>(child)) found.favourites = w;
        else if (auto* w = dynamic_cast<Fl_File_Browser*>(child)) found.list = w;
        else if (auto* w = dynamic_cast<Fl_File_Input*>(child)) found.name = w;
        else if (auto* w = dynamic_cast<Fl_Return_Button*>(child)) found.ok = w;
        else if (auto* w = dynamic_cast<Fl_Group*>(child)) FindWidgets(*w, found);
    }
}

// FLTK's chooser takes its labels from these globals when it is made: in
// Russian, as a Russian system's dialogs speak.
const char* RussianLabels() {
    Fl_File_Chooser::show_label = "Тип файлов:";
    Fl_File_Chooser::filename_label = "Имя файла:";
    Fl_File_Chooser::hidden_label = "Скрытые файлы";
    Fl_File_Chooser::new_directory_tooltip = "Создать папку";
    Fl_File_Chooser::new_directory_label = "Имя новой папки:";
    Fl_File_Chooser::filesystems_label = "Файловые системы";
    Fl_File_Chooser::all_files_label = "Все файлы (*)";
    Fl_File_Chooser::custom_filter_label = "Свой фильтр";
    Fl_File_Chooser::existing_file_label = "Этот файл уже существует. Заменить его?";
    Fl_File_Chooser::preview_label = "Просмотр";
    Fl_File_Chooser::save_label = "Сохранить";
    Fl_File_Chooser::favorites_label = "Избранное";
    Fl_File_Chooser::add_favorites_label = "Добавить в избранное";
    Fl_File_Chooser::manage_favorites_label = "Упорядочить избранное";
    fl_ok = "OK";
    fl_cancel = "Отмена";
    return ".";
}

// A name that starts with "~" is taken from the home folder, as Linux's
// choosers take it.
std::string FromHome(const std::string& text) {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0' || text.empty() || text[0] != '~') return text;
    if (text.size() == 1) return home;
    if (text[1] != '/') return text;  // another user's home is not looked up
    return home + text.substr(1);
}

// FLTK's own file chooser, held to the library's dialog: one entry for each
// filter entry and no others, the seed's name selected so that typing
// replaces it, the default extension, and the options' checks and questions
// before the dialog closes on a name. It keeps no list of recent files and
// has no read-only box; its window is sizeable.
class FileDialog {
public:
    explicit FileDialog(FileDialogRequest& request)
        : request_(request),
          filters_(FilterEntries(request.filter)),
          chooser_(RussianLabels(), "*", request.save ? Fl_File_Chooser::CREATE : Fl_File_Chooser::SINGLE, request.title.c_str()) {
        window_ = chooser_.newButton->window();
        chooser_.ok_label(request.save ? "Сохранить" : "Открыть");
        FindWidgets(*window_, widgets_);
        if (!widgets_.types || !widgets_.favourites || !widgets_.list || !widgets_.name || !widgets_.ok)
            throw std::logic_error("FLTK's file chooser lacks a widget the file dialogs take over");
        // No preview: FLTK's chooser reads no BMP here, and could show no picture.
        userPreview_ = chooser_.preview();
        chooser_.preview(0);
        chooser_.previewButton->hide();
        TakeOverTypes();
        TakeOver(*widgets_.ok, OkPressed);
        TakeOver(*widgets_.name, NameChanged);
        TakeOver(*widgets_.list, ListClicked);
        Seed();
    }

    // FLTK keeps the preview switch in the user's settings, which every FLTK
    // program shares: it is left as the user had it.
    ~FileDialog() { chooser_.preview(userPreview_); }
    FileDialog(const FileDialog&) = delete;
    FileDialog& operator=(const FileDialog&) = delete;

    bool Run() {
        window_->position(Fl::x() + (Fl::w() - window_->w()) / 2, Fl::y() + (Fl::h() - window_->h()) / 2);
        window_->set_modal();
        modal::Run(*window_, widgets_.name);
        if (chosen_.empty()) return false;
        request_.fileName = chosen_;
        return true;
    }

private:
    using Handler = void (*)(FileDialog&, Fl_Widget&);

    // The library's dialog has no favourite folders (FLTK would keep them
    // in the user's settings): the file types take their place, wide
    // enough for a description in full.
    void TakeOverTypes() {
        Fl_Choice& types = *widgets_.types;
        Fl_Menu_Button& favourites = *widgets_.favourites;
        favourites.hide();
        // Its label, longer in Russian, keeps the window's 10-pixel margin.
        fl_font(types.labelfont(), types.labelsize());
        const int left = std::max(types.x(), 10 + static_cast<int>(fl_width(types.label())) + 4);
        types.resize(left, types.y(), favourites.x() + favourites.w() - left, types.h());
        types.parent()->init_sizes();
        types.clear();
        if (filters_.empty()) filters_.push_back({"", "*"});
        for (const FilterEntry& entry : filters_) {
            // Added under a stand-in: a '/' in the description would open a submenu.
            const int index = types.add("-");
            types.replace(index, entry.description.c_str());
        }
        if (request_.filter.empty()) types.hide();
        types.value(0);
        types.callback([](Fl_Widget*, void* dialog) { static_cast<FileDialog*>(dialog)->ShowType(); }, this);
        ShowType();
    }

    void ShowType() {
        widgets_.list->filter(filters_.at(types().value()).pattern.c_str());
        chooser_.rescan_keep_filename();
    }

    Fl_Choice& types() const { return *widgets_.types; }

    // The widget's callback becomes the dialog's handler; FLTK's own stays at hand.
    void TakeOver(Fl_Widget& widget, Handler handler) {
        takenOver_.push_back({&widget, widget.callback(), widget.user_data(), handler});
        widget.callback(Dispatch, this);
    }

    static void Dispatch(Fl_Widget* widget, void* dialog) {
        auto& self = *static_cast<FileDialog*>(dialog);
        for (const TakenOver& taken : self.takenOver_)
            if (taken.widget == widget) return taken.handler(self, *widget);
    }

    void Original(Fl_Widget& widget) const {
        for (const TakenOver& taken : takenOver_)
            if (taken.widget == &widget) taken.original(&widget, taken.data);
    }

    static void OkPressed(FileDialog& self, Fl_Widget&) { self.Choose(self.widgets_.name->value()); }

    // Enter on a file's name chooses it; every other key, and Enter on a
    // folder, keep FLTK's completion and folder change. FLTK would take a
    // name typed without a folder from the current directory and lose the
    // cursor on the way: it gets the folder shown (or the home folder for
    // "~/"), the cursor kept.
    static void NameChanged(FileDialog& self, Fl_Widget& name) {
        Fl_File_Input& input = *self.widgets_.name;
        const int key = Fl::event_key();
        const std::string text = input.value();
        if ((key == FL_Enter || key == FL_KP_Enter) && !text.empty() && !fs::is_directory(FromHome(text)))
            return self.Choose(text);
        // "~/" is the home folder's name, which FLTK would take apart.
        std::string full = text.rfind("~/", 0) == 0 ? FromHome(text) : text;
        if (!full.empty() && full[0] != '/' && full[0] != '~' && full[0] != '$') {
            std::string folder = self.chooser_.directory();
            if (folder.empty() || folder.back() != '/') folder += '/';
            full = folder + full;
        }
        if (full != text) {
            const int shift = static_cast<int>(full.size() - text.size());
            const int position = input.position() + shift, mark = input.mark() + shift;
            input.value(full.c_str());
            input.position(position, mark);
        }
        // FLTK would complete a lone "~" to the home folder, selected, so
        // that the "/" typed next replaced it.
        if (full != "~") self.Original(name);
        // As in the library's dialog, OK takes any name and says what is wrong with it.
        if (*input.value()) self.widgets_.ok->activate();
    }

    // A double click on a file chooses it; the rest is FLTK's.
    static void ListClicked(FileDialog& self, Fl_Widget& list) {
        const char* item = self.widgets_.list->text(self.widgets_.list->value());
        if (Fl::event_clicks() && item != nullptr) {
            const fs::path path = fs::path(self.chooser_.directory()) / item;
            if (!fs::is_directory(path)) return self.Choose(path.string());
        }
        self.Original(list);
    }

    // The dialog opens in the seed's folder with the seed's name, all of it
    // selected. A folder that is not there yet stays in the name (the save
    // makes it), and the dialog opens in the nearest folder above it that is
    // there, else the current one.
    void Seed() {
        std::error_code error;
        const fs::path seed(NativePath(request_.fileName));
        const fs::path current = fs::current_path(error);
        const fs::path named = (current / seed).lexically_normal();
        fs::path folder = seed.has_parent_path() ? named.parent_path() : current;
        while (!fs::is_directory(folder, error) && folder.has_relative_path()) folder = folder.parent_path();
        if (!fs::is_directory(folder, error)) folder = current;
        chooser_.directory(folder.c_str());
        if (seed.has_filename()) {
            widgets_.name->value(named.c_str());
            chooser_.rescan_keep_filename();
        }
        widgets_.name->position(widgets_.name->size(), 0);
    }

    // A folder's name opens the folder; the dialog closes only on a file's
    // name that passes the options' checks and questions.
    void Choose(const std::string& typed) {
        if (typed.empty()) return;
        const std::string text = FromHome(typed);
        const fs::path path = fs::path(chooser_.directory()) / text;  // an absolute text stays itself
        if (std::error_code error; fs::is_directory(path, error)) return chooser_.directory(path.c_str());
        const FileNameVerdict verdict = JudgeFileName(request_, path.string());
        switch (verdict.kind) {
        case FileNameVerdict::Refuse:
            Show(verdict.message, {mrOk});
            return;
        case FileNameVerdict::Ask:
            if (Show(verdict.message, {mrYes, mrNo}) != mrYes) return;
            break;
        case FileNameVerdict::Accept:
            break;
        }
        chosen_ = verdict.path;
        window_->hide();
    }

    int Show(const AnsiString& text, std::vector<int> buttons) const {
        const int first = buttons.front();
        return RunFltkMessageBox({.kind = BoxKind::Warning, .caption = request_.title, .text = text,
                              .buttons = std::move(buttons), .defaultButton = first, .systemCaptions = true});
    }

    struct TakenOver {
        Fl_Widget* widget;
        Fl_Callback* original;
        void* data;
        Handler handler;
    };

    FileDialogRequest& request_;
    std::vector<FilterEntry> filters_;
    Fl_File_Chooser chooser_;
    Fl_Window* window_;
    ChooserWidgets widgets_;
    std::vector<TakenOver> takenOver_;
    std::string chosen_;
    int userPreview_ = 1;
};

}  // namespace

bool RunFltkFileDialog(FileDialogRequest& request) {
    if (modal::Ending()) return false;
    return FileDialog(request).Run();
}
