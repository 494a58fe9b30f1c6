#include "CommandLine.h"

#include <exception>
#include <optional>
#include <vector>

#include "Data.h"
#include "Exception.h"
#include "FileChecks.h"
#include "Files.h"
#include "NumberText.h"

namespace {

constexpr int kDone = 0, kRunFailed = 1, kRefused = 2;
constexpr int kMinQuality = 10, kMaxQuality = 400;

constexpr const char* kUsage =
    "Использование: stereogram [--quality N] [--texture FILE] DEPTHMAP RESULT\n"
    "\n"
    "Делает стереограмму из карты глубины DEPTHMAP (BMP, желательно 8 bit) и\n"
    "сохраняет её в RESULT (24-битный BMP; недостающая папка создаётся).\n"
    "\n"
    "  --quality N     глубина рельефа (\"Качество\"), от 10 до 400; по умолчанию 10\n"
    "  --texture FILE  текстура (BMP не ниже карты глубины) вместо случайных точек\n"
    "  --help          эта справка\n"
    "\n"
    "Относительные пути берутся от папки, из которой запущена команда.\n"
    "Код выхода: 0 готово, 1 генерация не удалась, 2 неверные аргументы или файлы.\n";

struct Arguments {
    int quality = kMinQuality;
    std::optional<AnsiString> texture;
    std::vector<AnsiString> files;
    bool help = false;
};

// One message per bad argument; an empty result means the arguments are good.
std::vector<AnsiString> Parse(int argc, const char* const* argv, Arguments& args) {
    std::vector<AnsiString> problems;
    for (int i = 1; i < argc; ++i) {
        const AnsiString arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            args.help = true;
        } else if (arg == "--quality" || arg == "--texture") {
            if (i + 1 >= argc) {
                problems.push_back("после " + arg + " нужно значение");
                break;
            }
            const AnsiString value = argv[++i];
            if (arg == "--texture") {
                args.texture = value;
                continue;
            }
            try {
                args.quality = StrToInt(value);
            } catch (const Exception&) {
                args.quality = kMinQuality - 1;
            }
            if (args.quality < kMinQuality || args.quality > kMaxQuality)
                problems.push_back("--quality: нужно целое число от 10 до 400, а не \"" + value + "\"");
        } else if (arg.size() > 1 && arg[0] == '-') {
            problems.push_back("неизвестный параметр " + arg);
        } else {
            args.files.push_back(arg);
        }
    }
    if (!args.help && problems.empty() && args.files.size() != 2)
        problems.push_back("нужны два файла: карта глубины и результат");
    return problems;
}

// Names are taken from the folder where the command was started: the run
// itself works from the program's folder.
AnsiString FromStartFolder(const AnsiString& name) { return AbsolutePath(name); }

// The checks of the wizard's first page; a texture that is named and cannot be
// used is a problem here, since no summary would show that it was dropped.
std::vector<AnsiString> CheckFiles(TModule& module, const Arguments& args) {
    ChosenFiles files{FromStartFolder(args.files[0]), std::nullopt, FromStartFolder(args.files[1])};
    if (args.texture) files.texture = FromStartFolder(*args.texture);
    std::vector<AnsiString> problems = CheckChosenFiles(module, files);
    if (files.texture && !module.UseTexture)
        problems.push_back("-Указан неверный путь к файлу текстуры или этот файл не является корректным BMP файлом");
    return problems;
}

// Prints every line of the run as it comes.
class PrintedProgress : public GenerationProgress {
public:
    explicit PrintedProgress(std::ostream& out) : out_(out) {}
    void ClearLines() override {}
    void AddLine(const AnsiString& text) override { out_ << text << std::endl; }
    void ReplaceLine(int, const AnsiString& text) override { out_ << text << std::endl; }
    void HandlePendingEvents() override {}
    void SetButtonsEnabled(bool) override {}

private:
    std::ostream& out_;
};

}  // namespace

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    Arguments args;
    const std::vector<AnsiString> argumentProblems = Parse(argc, argv, args);
    if (args.help) {
        out << kUsage;
        return kDone;
    }
    if (!argumentProblems.empty()) {
        for (const AnsiString& problem : argumentProblems) err << "stereogram: " << problem << "\n";
        err << "Справка: stereogram --help\n";
        return kRefused;
    }

    TModule module(nullptr);
    module.Quality = args.quality;
    const std::vector<AnsiString> fileProblems = CheckFiles(module, args);
    if (!fileProblems.empty()) {
        err << ProblemList(fileProblems);
        return kRefused;
    }

    PrintedProgress progress(out);
    try {
        module.RunGeneration(progress);
    } catch (const std::exception& error) {
        err << "stereogram: " << error.what() << "\n";
        return kRunFailed;
    }
    return kDone;
}
