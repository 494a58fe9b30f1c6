#include "FileDialogs.h"

#include "WidgetSet.h"

bool TOpenDialog::Execute() {
    FileDialogRequest request{.save = Saving(), .title = Title, .fileName = FileName, .filter = Filter,
                              .defaultExt = DefaultExt, .options = Options};
    if (!CurrentWidgetSet().RunFileDialog(request)) return false;
    FileName = request.fileName;
    return true;
}
