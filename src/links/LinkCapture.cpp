#include "links/LinkCapture.h"

#include "common/TextLines.h"
#include "links/Patterns.h"

namespace links {

LinkCapture captureLinks(std::u32string text, RuleChoice choice, const std::vector<LinkRule>& rules,
                         const LinkCaptureSteps& steps) {
    LinkCapture result;
    if (steps.before) text = steps.before(std::move(text));
    if (choice == RuleChoice::None) {
        result.outcome = LinkCapture::Outcome::NoRule;
        return result;
    }
    if (steps.prepare) text = steps.prepare(std::move(text));
    publicMethods::deleteBlankLineInPlace(text, 1);
    if (choice == RuleChoice::Single) {
        if (rules.empty() || rules.front().expression.empty() ||
            !publicMethods::isCorrectRegular(publicMethods::convertExpression(rules.front().expression))) {
            result.outcome = LinkCapture::Outcome::InvalidRule;
            return result;
        }
        ExtractStatus status;
        result.hits = getHyperlinksInfo(text, rules.front(), steps.hooks, &status);
        result.budgetExceeded = status.budgetExceeded;
        return result;
    }
    CompositeList composite = getCompositeList(text, rules, steps.hooks);
    if (steps.asList)
        result.list = std::move(composite.hits);
    else
        result.hits = composite.hits.release(steps.hooks.sideBySide);
    result.skippedRules = std::move(composite.skippedRules);
    result.budgetExceeded = composite.budgetExceeded;
    return result;
}

} // namespace links
