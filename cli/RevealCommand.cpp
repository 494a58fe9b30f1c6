#include "RevealCommand.h"

#include <exception>
#include <memory>

#include "FileChecks.h"
#include "Files.h"
#include "PictureLoader.h"
#include "PngWriter.h"
#include "Reveal.h"
#include "StereogramCall.h"

int RevealFile(const Arguments& args, std::ostream& out, std::ostream& err) {
    const AnsiString &from = *args.revealFrom, &to = *args.revealTo;
    std::unique_ptr<TBitmap> stereogram;
    if (!FileExists(from) || !LoadAnyPicture(from, stereogram)) {
        err << ProblemList({"-Указан неверный путь к файлу стереограммы или этот файл не является картинкой, "
                            "которую команда читает"});
        return kRefused;
    }
    try {
        const std::unique_ptr<TBitmap> relief = RevealRelief(*stereogram);
        stereogram.reset();
        CreateDir(ExtractFileDir(to));
        SaveResultFile(to, *relief);
    } catch (const std::exception& error) {
        err << "stereogram: " << error.what() << "\n";
        return kRunFailed;
    }
    out << "Рельеф сохранён: " << to << std::endl;
    return kDone;
}
