/*
 * Carries one call of the command from its arguments to its exit status. The arguments are parsed
 * first; help and refused arguments end the call there, and a good call goes on to the reveal, to
 * the frames or to a single picture. For the single picture a progress object carries the run's
 * lines to one stream, chosen with the result's name, and the message and status come back
 * together as the outcome. The streams belong to the caller, so the benchmark can collect the text
 * in strings.
 */
#include "CommandLine.h"

#include "Arguments.h"
#include "Frames.h"
#include "ProgramFolder.h"
#include "RevealCommand.h"
#include "StandardStreams.h"
#include "StereogramCall.h"

namespace {

// One text made of adjacent literals, so each line carries its own line end. Nothing in it is
// computed from the parser's constants: the ranges of --quality (10 to 400), --oversample (2 to 8)
// and --frame-ms (10 to 10000) and the defaults 10 and 100 are changed here by hand, and the
// ranges also in the messages of the option readers. Two figures are derived: 38.4 dots per cm
// times 2.54 cm per inch is 97.536 dots per inch, and a strip of 4N + 1 rows has 257 rows for the
// largest mark radius, 64.
constexpr const char* kUsage =
    "Использование: stereogram [--quality N] [--texture FILE] [--cross-eyed] [--guides] DEPTHMAP RESULT\n"
    "               stereogram [ПАРАМЕТРЫ] --texture FILE [--tile] [--texture-shift X,Y]\n"
    "                          [--magnify N] DEPTHMAP RESULT\n"
    "               stereogram [ПАРАМЕТРЫ] --texture-map FILE DEPTHMAP RESULT\n"
    "               stereogram [ПАРАМЕТРЫ] --out-dir DIR [--format bmp|png] DEPTHMAP...\n"
    "               stereogram [ПАРАМЕТРЫ] --out-dir DIR --animation OUT.png [--frame-ms N] DEPTHMAP...\n"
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
    "  --tile          с --texture: текстура ниже карты повторяется вниз, а уже\n"
    "                  повтора фона - вбок (без --tile низкая не принимается, а за\n"
    "                  правым краем узкой - белое)\n"
    "  --texture-shift X,Y  с --texture: пиксель текстуры (X, Y, целые от 0) в\n"
    "                  левом верхнем углу; без --tile сдвиг вниз требует больше\n"
    "                  строк текстуры, а за её правым краем - белое\n"
    "  --magnify N     с --texture: каждый пиксель текстуры - квадрат N x N\n"
    "                  (от 1 до 16; сдвиг - в пикселях текстуры)\n"
    "  --texture-map FILE  картинка размера карты глубины, нанесённая на рельеф:\n"
    "                  скрытый предмет виден в её цветах (каждая цепочка точек\n"
    "                  берёт цвет ближайшей к глазам точки рельефа, на четверть\n"
    "                  смешанный с серым случайной точки); не вместе с --texture\n"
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
    "Точки, геометрия просмотра, метки, вывод (по умолчанию всё как без них):\n"
    "  --seed N        случайные точки от состояния N (0…2147483647) вместо\n"
    "                  22695478, с которого начинает программа: --seed 22695478\n"
    "                  даёт ту же картинку, что и без него; одно N - одна картинка\n"
    "  --dots colour|grey|bw  точки цветные (как без параметра), серые (R = G = B)\n"
    "                  или чёрные и белые, из той же случайной последовательности\n"
    "  --palette FILE  каждая точка берёт один из различных цветов картинки FILE\n"
    "                  (не больше 65536 цветов)\n"
    "  --dpi X         точек на дюйм экрана или печати, от 10 до 2400\n"
    "                  (без параметра 38.4 точки на см, т. е. 97.536)\n"
    "  --eye-separation CM  расстояние между глазами, от 3 до 12 см (иначе 8)\n"
    "  --view-distance CM   расстояние до картинки, от 5 до 200 см (иначе 20)\n"
    "                  Числа с точкой или запятой, до 6 знаков после неё. С любым\n"
    "                  из трёх повтор фона каждой глубины должен быть от 1 пикселя\n"
    "                  до ширины карты, иначе ничего не делается.\n"
    "  --guides-bottom метки (как --guides) под стереограммой, а не над ней\n"
    "  --guide-size N  радиус меток, от 1 до 64 пикселей (полоса 4N + 1 строк);\n"
    "                  только с --guides или --guides-bottom\n"
    "  --quiet         выводить только ошибки; без него последняя строка\n"
    "                  называет записанный файл\n"
    "  \"-\" вместо DEPTHMAP читает карту из стандартного ввода (файл с именем\n"
    "  \"-\" - это ./-), вместо RESULT пишет в стандартный вывод (кроме Windows):\n"
    "  BMP, если --format png не просит PNG; строки этапов тогда идут в поток\n"
    "  ошибок.\n"
    "  --format bmp|png задаёт вид и одного результата, какое бы ни было имя.\n"
    "  Вместе не имеют смысла: --palette и --dots; --palette, --dots или --seed\n"
    "  с --texture (точек нет).\n"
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
    "  --animation OUT.png  кадры ещё и одним анимированным PNG (APNG, без потерь;\n"
    "                  его показывают современные браузеры) в порядке карт, каждый\n"
    "                  кадр в точности как его файл в DIR. Нужны хотя бы две карты;\n"
    "                  OUT.png не может быть файлом карты, текстуры или кадра.\n"
    "                  Сохраняется, только если все кадры получились и одного\n"
    "                  размера, иначе код выхода 1\n"
    "  --frame-ms N    сколько показывается каждый кадр анимации, от 10 до 10000\n"
    "                  миллисекунд; по умолчанию 100\n"
    "\n"
    "  --reveal STEREOGRAM OUT  показывает скрытый рельеф стереограммы: серая\n"
    "                  картинка того же размера (светлее - глубже) в OUT (PNG или\n"
    "                  BMP по имени). На стереограмме из случайных точек с\n"
    "                  \"Качеством\" от 60 рельеф передаётся верно; на текстурной\n"
    "                  - как получится, её узор может повторяться и сам. У краёв,\n"
    "                  где ничего ещё не повторяется, рельеф продолжен от соседних\n"
    "                  точек. \"-\" вместо STEREOGRAM - стандартный ввод, вместо\n"
    "                  OUT - стандартный вывод (BMP).\n"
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
    // Keeps only a reference, so the stream must outlive the object; RunCommandLine passes a
    // stream it got from its own caller. Whatever else the run reports is left to SilentProgress.
    explicit PrintedProgress(std::ostream& out) : out_(out) {}
    // endl flushes, so a stage shows at once even when the stream is a pipe or a file and the run
    // takes long.
    void AddLine(const AnsiString& text) override { out_ << text << std::endl; }
    // A stream cannot go back to a line already printed, so the line's index is dropped and the
    // new text follows as a line of its own; the earlier text stays visible above it.
    void ReplaceLine(int, const AnsiString& text) override { out_ << text << std::endl; }

private:
    std::ostream& out_;
};

// The last line of a call that succeeded: the file written.
AnsiString SavedLine(const AnsiString& result) {
    // "-" is no file name to the user, so the standard output is named in words instead of being
    // printed as a path.
    if (result == kStandardStream) return "Стереограмма записана в стандартный вывод";
    return "Стереограмма сохранена: " + result;
}

}  // namespace

// argv is laid out as main receives it, with the program's name first, which the parser skips. The
// options of a call live in its own Arguments, so one process can make many calls, as the
// benchmark does. errIsTerminal matters only to the frames.
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    // Every run enters the program's folder: here that is the folder where
    // the command was started, so relative names stay relative, also below a
    // folder too deep for an absolute name.
    SetProgramFolder(".");
    Arguments args;
    // With no arguments at all the parser's loop does not run, but its final check finds 0 files
    // where two are needed, so a bare "stereogram" is refused with a message.
    const std::vector<AnsiString> argumentProblems = ParseArguments(argc, argv, args);
    // Asked before the problems are looked at: "stereogram --help --quality" lacks a value, yet
    // prints the help and succeeds. The text goes to out, since here it is the result asked for.
    if (args.help) {
        out << kUsage;
        return kDone;
    }
    if (!argumentProblems.empty()) {
        // All problems are shown in one go: "--quality 5 --oversample 9" gives two lines, one for
        // each value out of range, and then the hint. The prefix and the line end are added here,
        // so the parser's messages carry neither.
        for (const AnsiString& problem : argumentProblems) err << "stereogram: " << problem << "\n";
        err << "Справка: stereogram --help\n";
        return kRefused;
    }
    // The parser refuses --reveal together with --out-dir, so at most one of these two holds. Both
    // must leave before files[1] is read below: a reveal has no files in the list, and frames may
    // have just one map.
    if (args.Reveal()) return RevealFile(args, out, err);
    if (args.Frames()) return MakeFrames(args, err, errIsTerminal);

    // Past the checks above there are exactly two files, so files[1] exists. When the picture
    // itself goes to the standard output, the help promises the stage lines on the error stream;
    // mixed into the picture's bytes they would spoil it.
    std::ostream& report = ReportStream(args.files[1], out, err);
    PrintedProgress printed(report);
    SilentProgress quiet;
    // The cast gives both arms the base type, so the result is a reference to one of the two
    // objects and neither is copied. Both are locals of this function and outlive the run that
    // uses them.
    GenerationProgress& progress = args.maker.quiet ? static_cast<GenerationProgress&>(quiet) : printed;
    const CallOutcome outcome = MakeStereogram(args, args.files[0], args.files[1], progress);
    // Printed whatever the status, and under --quiet too, which silences only the progress and the
    // saved line. No line end is added, unlike for the argument problems, so the message has to
    // bring its own.
    err << outcome.message;
    // Goes to the same stream as the stages, so it ends their list, and only after success: a
    // failed run must not name a file as saved.
    if (outcome.status == kDone && !args.maker.quiet) report << SavedLine(args.files[1]) << std::endl;
    // Becomes the exit status the help describes: 0 for done, 1 for a failed generation, 2 for
    // wrong arguments or files.
    return outcome.status;
}
