/*
 * Turns argv into an Arguments and a list of messages, in one pass from left to right and one
 * check at the end. In the pass each argument goes through a chain of cases, and an option with
 * values reads them by moving the index on. Problems are collected, so one call can report
 * several. Only when the pass found none, and help was not asked for, does CheckCombination judge
 * whether the options fit one another and the number of files.
 */
#include "Arguments.h"

#include <algorithm>
#include <cctype>

#include "OptionValues.h"

namespace {

// The options that take a value, and how many.
int ValuesOf(const AnsiString& option) {
    if (option == "--reveal") return 2;
    if (option == "--animation" || option == "--frame-ms") return 1;
    if (option == "--oversample") return 1;
    if (option == "--quality" || option == "--texture" || option == "--out-dir" || option == "--format") return 1;
    // An empty answer (not one of the maker's options) and 0 (a switch without a value) both
    // become 0 here; ParseArguments tells them apart by asking MakerOptionValues itself.
    return MakerOptionValues(option).value_or(0);
}

void TakeQuality(const AnsiString& value, Arguments& args, std::vector<AnsiString>& problems) {
    // Kept apart from the number: a typed 10 equals the default, and CheckCombination must still
    // refuse it beside --reveal.
    args.qualityGiven = true;
    const std::optional<int> quality = WholeNumberBetween(value, kMinQuality, kMaxQuality);
    args.quality = quality.value_or(kMinQuality - 1);
    if (!quality) problems.push_back(BadValue("--quality", "целое число от 10 до 400", value));
}

// The linking's switches; false when arg is none of them.
bool TakeLinkingSwitch(const AnsiString& arg, LinkingOptions& linking) {
    // Each return hands back the value of its assignment, true, so one statement both sets the
    // switch and reports it as taken.
    if (arg == "--hidden-surface") return linking.hiddenSurface = true;
    if (arg == "--from-centre") return linking.fromCentre = true;
    if (arg == "--tileable") return linking.tileable = true;
    return false;
}

void TakeOversample(const AnsiString& value, LinkingOptions& linking, std::vector<AnsiString>& problems) {
    const std::optional<int> oversample = WholeNumberBetween(value, kMinOversample, kMaxOversample);
    // 0 lies outside the accepted 2 to 8 and stands beside the problem line.
    linking.oversample = oversample.value_or(0);
    if (!oversample) problems.push_back(BadValue("--oversample", "целое число от 2 до 8", value));
}

// What the arguments ask for must fit together.
void CheckCombination(const Arguments& args, std::vector<AnsiString>& problems) {
    // Comes before the early return for --reveal, whose list does not name the animation: without
    // --out-dir this call reports it, and --out-dir is itself in that list.
    CheckAnimation(args.animation, args.Frames(), args.files.size(), problems);
    if (args.Reveal()) {
        if (!args.files.empty() || args.qualityGiven || args.texture || args.crossEyed || args.guides ||
            args.outDir || args.formatGiven || args.pattern.Given() || args.maker.DotsGiven() ||
            args.maker.GeometryGiven() || args.maker.GuidesGiven() || !args.linking.Plain())
            problems.push_back("--reveal берёт только STEREOGRAM и OUT, без других файлов и параметров");
        // The file count below would otherwise ask for two files that --reveal must not have.
        return;
    }
    if (args.maker.guideSize && !args.guides && !args.maker.guidesBottom)
        problems.push_back("--guide-size нужен только вместе с --guides или --guides-bottom");
    CheckMakerCombination(args.maker, args.texture.has_value(), problems);
    CheckPatternCombination(args.pattern, args.texture.has_value(), problems);
    if (args.pattern.textureMap && (args.maker.dots || args.maker.palette))
        problems.push_back("--texture-map не используется с --dots и --palette: цвета рельефа даёт карта цветов");
    if (args.linking.tileable && args.linking.fromCentre)
        problems.push_back("--tileable и --from-centre вместе не работают: у бесшовной полосы нет середины, "
                           "от которой расходились бы связи");
    if (args.pattern.textureMap && !args.linking.Plain())
        problems.push_back("--texture-map связывает точки только обычным способом: без --hidden-surface, "
                           "--from-centre, --oversample и --tileable");
    // Frames take one map or more, a single picture exactly two files, the map and then the
    // result; RunCommandLine indexes files[0] and files[1] relying on this.
    if (args.Frames()) {
        if (args.files.empty()) problems.push_back("после --out-dir нужна хотя бы одна карта глубины");
    } else if (args.files.size() != 2) {
        problems.push_back("нужны два файла: карта глубины и результат");
    }
}

}  // namespace

std::vector<AnsiString> ParseArguments(int argc, const char* const* argv, Arguments& args) {
    std::vector<AnsiString> problems;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const AnsiString arg = argv[i];
        const int values = ValuesOf(arg);
        if (optionsEnded) {
            args.files.push_back(arg);
        } else if (arg == "--") {
            // What follows are files, even those whose names start with '-'.
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            args.help = true;
        } else if (arg == "--cross-eyed") {
            args.crossEyed = true;
        } else if (arg == "--guides") {
            args.guides = true;
        } else if (const int patternValues = PatternValuesOf(arg); patternValues >= 0) {
            if (i + patternValues >= argc) {
                problems.push_back("после " + arg + " нужно значение");
                break;
            }
            TakePatternOption(arg, patternValues > 0 ? AnsiString(argv[++i]) : AnsiString(), args.pattern, problems);
        } else if (MakerOptionValues(arg) == 0) {
            TakeMakerOption(arg, AnsiString(), args.maker, problems);
        } else if (TakeLinkingSwitch(arg, args.linking)) {
            // taken into args.linking
        } else if (values > 0) {
            // The last value's index must stay below argc. For "stereogram --reveal a.bmp" argc is
            // 3 and i is 1, so 1 + 2 >= 3 and a file is missing; leaving the loop keeps a.bmp from
            // being counted as a map.
            if (i + values >= argc) {
                problems.push_back("после " + arg + (values == 1 ? " нужно значение" : " нужны два файла"));
                break;
            }
            const AnsiString value = argv[++i];
            if (arg == "--quality") {
                TakeQuality(value, args, problems);
            } else if (arg == "--texture") {
                args.texture = value;
            } else if (arg == "--oversample") {
                TakeOversample(value, args.linking, problems);
            } else if (arg == "--out-dir") {
                args.outDir = value;
            } else if (arg == "--format") {
                // Any case, as a result name's extension is taken.
                args.formatGiven = true;
                args.format = value;
                // The unsigned char matters: tolower is undefined for the negative values that
                // bytes of non-ASCII text can have as plain char.
                std::transform(args.format.begin(), args.format.end(), args.format.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                if (args.format != "bmp" && args.format != "png")
                    problems.push_back("--format: нужно bmp или png, а не \"" + value + "\"");
            } else if (MakerOptionValues(arg)) {
                TakeMakerOption(arg, value, args.maker, problems);
            } else if (arg == "--animation" || arg == "--frame-ms") {
                TakeAnimationOption(arg, value, args.animation, problems);
            } else {
                // --reveal is the one option with values left at this point, and it reads a second
                // one. An option added to ValuesOf without a branch above would end up here too.
                args.revealFrom = value;
                args.revealTo = AnsiString(argv[++i]);
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" is too short for this case and becomes a file, the name for a standard
            // stream.
            problems.push_back("неизвестный параметр " + arg);
        } else {
            args.files.push_back(arg);
        }
    }
    // Skipped after a problem: a loop left early has not seen all the files, and counting them
    // would add a misleading second complaint.
    if (!args.help && problems.empty()) CheckCombination(args, problems);
    return problems;
}
