#include "CommandLine.h"

#include "Arguments.h"
#include "Files.h"
#include "Frames.h"
#include "RevealCommand.h"
#include "StereogramCall.h"

namespace {

constexpr const char* kUsage =
    "Использование: stereogram [--quality N] [--texture FILE] [--cross-eyed] [--guides] DEPTHMAP RESULT\n"
    "               stereogram [ПАРАМЕТРЫ] --out-dir DIR [--format bmp|png] DEPTHMAP...\n"
    "               stereogram --reveal STEREOGRAM OUT\n"
    "\n"
    "Делает стереограмму из карты глубины DEPTHMAP (чем светлее, тем глубже) и\n"
    "сохраняет её в RESULT: PNG без потерь, если имя кончается на .png (в любом\n"
    "регистре), иначе 24-битный BMP; недостающая папка создаётся.\n"
    "\n"
    "Карта глубины и текстура читаются из BMP (желательно 8 bit), PNG (8 и 16 bit:\n"
    "серые, серые с прозрачностью, RGB, RGBA, с палитрой), JPEG, TGA (имя на .tga),\n"
    "двоичных PGM и PPM (P5, P6, любой maxval; значения приводятся к 0…255).\n"
    "16-битные значения округляются до 8 бит, прозрачность не учитывается.\n"
    "PNG, JPEG и TGA, чьи точки занимают больше 1-2 ГБ (PNG - 1 ГБ), или файлы\n"
    "больше 2 ГБ не читаются: для них, как и для повреждённых файлов, выводится\n"
    "ошибка файла.\n"
    "\n"
    "  --quality N     глубина рельефа (\"Качество\"), от 10 до 400; по умолчанию 10\n"
    "  --texture FILE  текстура (не ниже карты глубины) вместо случайных точек\n"
    "  --cross-eyed    для просмотра со скрещёнными глазами: рельеф обращается\n"
    "                  (каждый канал цвета карты v становится 255 - v)\n"
    "  --guides        две метки над стереограммой, на расстоянии повтора фона\n"
    "                  (самой дальней глубины карты): сводите глаза, пока две\n"
    "                  метки не станут тремя; полоса с метками добавляется сверху,\n"
    "                  строки самой стереограммы не меняются\n"
    "  --hidden-surface  не связывать точку, которую один глаз не видит за более\n"
    "                  близкой поверхностью: у крутых краёв пропадают отзвуки\n"
    "  --from-centre   связи идут от средней колонки в обе стороны: искажение\n"
    "                  текстуры делится между половинами, а не копится слева\n"
    "  --oversample N  расстояния повтора с шагом 1/N точки, N от 2 до 8: пологий\n"
    "                  склон поднимается в N раз более мелкими ступенями\n"
    "  --tileable      связи переходят через края ряда: картинка продолжается за\n"
    "                  правым краем своим левым (обои, плитки, ленты); несвязанными\n"
    "                  остаются пары у одного места внутри ряда, в каждом ряду\n"
    "                  своего. Вместе с --from-centre не принимается: у бесшовной\n"
    "                  полосы нет середины\n"
    "  --help          эта справка\n"
    "  --              конец параметров: дальше только файлы, даже если имя\n"
    "                  начинается с \"-\"\n"
    "\n"
    "Кадры (--out-dir DIR): по стереограмме на каждую карту DEPTHMAP, в папке DIR,\n"
    "под именем карты без папки и расширения, с расширением --format (bmp по\n"
    "умолчанию или png). Каждый кадр в точности такой, как при отдельном вызове:\n"
    "случайные точки не меняются от кадра к кадру, движется только рельеф. Карты\n"
    "с одинаковым именем не принимаются, и ничего не делается. На терминале\n"
    "вместо строк этапов видна полоса хода (готово кадров из всех, скорость,\n"
    "сколько осталось), иначе по строке на готовый кадр в поток ошибок. Кадр,\n"
    "который не получился, называется, остальные делаются, код выхода 1.\n"
    "\n"
    "  --reveal STEREOGRAM OUT  показывает скрытый рельеф стереограммы: серая\n"
    "                  картинка того же размера (светлее - глубже) в OUT (PNG или\n"
    "                  BMP по имени). На стереограмме из случайных точек с\n"
    "                  \"Качеством\" от 100 рельеф передаётся верно; на текстурной\n"
    "                  - как получится, её узор может повторяться и сам. У краёв,\n"
    "                  где ничего ещё не повторяется, рельеф продолжен от соседних\n"
    "                  точек.\n"
    "\n"
    "RESULT (и OUT) может быть FIFO или устройством, например /dev/stdout: файл\n"
    "пишется в него потоком, а строки этапов идут в поток ошибок. Результат не\n"
    "может быть файлом карты глубины, текстуры или стереограммы (под любым\n"
    "именем) и BMP файлом больше 4 ГБ.\n"
    "\n"
    "Относительные пути берутся от папки, из которой запущена команда.\n"
    "Код выхода: 0 готово, 1 генерация не удалась, 2 неверные аргументы или файлы.\n";

// Prints every line of the run as it comes.
class PrintedProgress : public SilentProgress {
public:
    explicit PrintedProgress(std::ostream& out) : out_(out) {}
    void AddLine(const AnsiString& text) override { out_ << text << std::endl; }
    void ReplaceLine(int, const AnsiString& text) override { out_ << text << std::endl; }

private:
    std::ostream& out_;
};

}  // namespace

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    // Every run enters the program's folder: here that is the folder where
    // the command was started, so relative names stay relative, also below a
    // folder too deep for an absolute name.
    SetProgramFolder(".");
    Arguments args;
    const std::vector<AnsiString> argumentProblems = ParseArguments(argc, argv, args);
    if (args.help) {
        out << kUsage;
        return kDone;
    }
    if (!argumentProblems.empty()) {
        for (const AnsiString& problem : argumentProblems) err << "stereogram: " << problem << "\n";
        err << "Справка: stereogram --help\n";
        return kRefused;
    }
    if (args.Reveal()) return RevealFile(args, out, err);
    if (args.Frames()) return MakeFrames(args, err, errIsTerminal);

    PrintedProgress progress(ReportStream(args.files[1], out, err));
    const CallOutcome outcome = MakeStereogram(args, args.files[0], args.files[1], progress);
    err << outcome.message;
    return outcome.status;
}
