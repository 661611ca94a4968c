// Text styling: the string primitives, the decorations, the line transforms
// and typing a multi-line text into the chat room. A routine that takes its
// text in and out gives the changed text as its result, which brixkit prints.
#include "cli/routine.h"
#include "text/chat_lines.h"
#include "text/decorated_text.h"
#include "text/line_transforms.h"
#include "text/string_primitives.h"

namespace cli {

std::vector<Routine> TextRoutines() {
  const Param text{"text", Kind::kString, "the text"};
  const Param lines{"text", Kind::kString, "lines separated by CR LF, e.g. $'a\\r\\nb'"};
  const std::string_view none = "Needs no client.";
  const auto about = [none](std::string_view summary, std::string_view details = {}) {
    return About{Area::kText, summary, details, {}, none};
  };
  // The decorations: one text in and out, and a fixed list of replacements
  // (printed by help under "Steps").
  const auto decoration = [&](std::string_view name, std::string (*fn)(std::string&),
                              std::string_view summary) {
    return Define(name, {text}, fn,
                  about(summary,
                        "Runs the steps below in order, each replacing every occurrence (letter "
                        "case aside, never overlapping) on the text the step before left."));
  };
  return {
      Define("ReplaceText",
             {text,
              {"find", Kind::kString, "what to look for, letter case aside"},
              {"replacement", Kind::kString, "what to put in its place"}},
             text::ReplaceText,
             about("replaces every occurrence of a text, ignoring letter case",
                   "Searches left to right ignoring letter case and never searches a "
                   "replacement again, so \"aaa\" with a -> aa gives six a. Gives the changed "
                   "text. An empty find changes nothing.")),
      Define("SwapText",
             {text,
              {"first", Kind::kString, "one text of the pair"},
              {"second", Kind::kString, "the other"}},
             text::SwapText,
             about("exchanges two texts wherever they occur",
                   "Every first becomes second and every second becomes first, in one pass "
                   "from the left, letter case counting; what was put in is never swapped back. "
                   "Gives the changed text.")),
      Define("CountLines", {lines}, text::CountLines,
             about("how many lines a text has",
                   "0 for an empty text, otherwise one more than the number of CR characters: "
                   "a text ending in CR LF has an empty last line.")),
      Define("GetLine", {lines, {"lineNumber", Kind::kLong, "which line, from 1"}}, text::GetLine,
             about("one line of a multi-line text",
                   "That line without its CR and LF characters; empty past the last line.")),
      Define("ReverseText", {text}, text::ReverseText, about("the text written backwards")),
      Define("DoubleCharacters", {text}, text::DoubleCharacters,
             about("every character written twice", "\"ab\" gives \"aabb\".")),
      Define("GetCharacter", {text, {"position", Kind::kLong, "which character, from 1"}},
             text::GetCharacter,
             about("the character at a position", "Empty at 0 and past the end of the text.")),
      Define("ExtractBeforeColon", {text}, text::ExtractBeforeColon,
             about("the text before the first colon", "Empty when there is no colon.")),
      Define("ExtractAfterTab", {text}, text::ExtractAfterTab,
             about("the text after the first TAB", "Empty when there is no TAB.")),

      decoration("ReplaceBarsWithBrokenBars", text::ReplaceBarsWithBrokenBars,
                 "bars become broken bars"),
      decoration("RemoveSpaces", text::RemoveSpaces, "takes out every space"),
      decoration("ReplaceSlashesWithBraces", text::ReplaceSlashesWithBraces,
                 "slashes become braces"),
      decoration("ReplaceSlashesWithParentheses", text::ReplaceSlashesWithParentheses,
                 "slashes become parentheses"),
      decoration("ReplaceSlashesWithBrackets", text::ReplaceSlashesWithBrackets,
                 "slashes become square brackets"),
      decoration("ReplaceBracketsWithSlashes", text::ReplaceBracketsWithSlashes,
                 "braces, brackets and parentheses become slashes"),
      decoration("PadBarsWithSemicolons", text::PadBarsWithSemicolons,
                 "a space beside a bar becomes a semicolon"),
      decoration("PadBarsWithDashes", text::PadBarsWithDashes,
                 "three spaces beside a bar become dashes and an equals sign"),
      decoration("PadBarsWithWaves", text::PadBarsWithWaves,
                 "six spaces beside a bar become a little wave"),
      decoration("CurlBarCorners", text::CurlBarCorners,
                 "curls the corner where a bar meets an upper edge"),
      decoration("CurveSlashes", text::CurveSlashes, "a slash beside a space becomes a curve"),
      decoration("CurveOutlines", text::CurveOutlines,
                 "broken bars, curved slashes, colons for semicolons"),
      decoration("StraightenOutlines", text::StraightenOutlines,
                 "takes curved outlines back to bars and slashes"),
      decoration("DotOutlines", text::DotOutlines, "redraws every outline in dots"),
      decoration("ShadeOutlines", text::ShadeOutlines,
                 "shades the spaces to the left of bars, slashes and apostrophes"),
      decoration("DecorateOverlineStars", text::DecorateOverlineStars,
                 "upper edges of 3 macrons get stars"),
      decoration("DecorateOverlineQuotes", text::DecorateOverlineQuotes,
                 "upper edges of 3 macrons get quote marks"),
      decoration("DecorateOverlineDegrees", text::DecorateOverlineDegrees,
                 "upper edges of 3 macrons get degree signs"),
      decoration("DecorateOverlineDegreeTicks", text::DecorateOverlineDegreeTicks,
                 "upper edges of 3 macrons get degrees and ticks"),
      decoration("DecorateOverlineNotch", text::DecorateOverlineNotch,
                 "upper edges of 4 macrons get a notch"),
      decoration("DecorateOverlineCurlyQuotes", text::DecorateOverlineCurlyQuotes,
                 "upper edges of 3 macrons get curly quotes"),
      decoration("DecorateOverlineOrdinals", text::DecorateOverlineOrdinals,
                 "upper edges of 3 macrons get ordinal marks"),
      decoration("DecorateOverlineZigzag", text::DecorateOverlineZigzag,
                 "upper edges of 5 macrons get a zigzag"),
      decoration("DecorateOverlineFigure", text::DecorateOverlineFigure,
                 "upper edges of 6 macrons get a little figure"),
      decoration("DecorateUnderlineHook", text::DecorateUnderlineHook,
                 "lower edges of 3 underscores get a hook"),
      decoration("DecorateUnderlineCommas", text::DecorateUnderlineCommas,
                 "lower edges of 3 underscores get low commas"),
      decoration("DecorateUnderlineHats", text::DecorateUnderlineHats,
                 "lower edges of 3 underscores get hatted i's"),
      decoration("DecorateUnderlineExclaims", text::DecorateUnderlineExclaims,
                 "lower edges of 3 underscores get turned exclamation marks"),
      decoration("DecorateUnderlineCedillas", text::DecorateUnderlineCedillas,
                 "lower edges of 3 underscores get cedillas"),

      Define("MirrorText", {lines}, text::MirrorText,
             about("every line written backwards, facing the other way",
                   "Each line is reversed in place, the lines keep their order, and characters "
                   "that face left or right (slashes, brackets, braces, parentheses, guillemets, "
                   "< and >) are turned round.")),
      Define("FlipText", {lines}, text::FlipText,
             about("the text turned upside down",
                   "The lines in reverse order, and characters that face up or down exchanged "
                   "(slashes, macron and underscore, comma and apostrophe, and a few more).")),
      Define("WidenText", {lines}, text::WidenText,
             about("every character of every line written twice")),
      Define("IndentLines", {lines}, text::IndentLines,
             about("one space in front of every line",
                   "The line breaks stay as they were; an empty text gives one space.")),
      Define("UnindentLines", {lines}, text::UnindentLines,
             about("the first character of every line taken off", "Empty lines stay empty.")),
      Define("SendChatLines", {lines}, text::SendChatLines,
             {Area::kChat,
              "types a multi-line text into the chat room, line by line",
              "Sends each line with ChatSend. Lines of 3 characters or fewer are skipped, and "
              "longer ones are cut to 92 characters. Looks for the room once, first: with no "
              "room open or an empty text it sends nothing and does not wait.",
              {{"a pause after each line sent", nullptr, 0.7},
               {"a further pause after every fourth line, sent or not", nullptr, 0.5}},
              "Sends nothing and returns at once."}),
  };
}

}  // namespace cli
