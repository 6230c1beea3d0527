/*
 * Turns a content declaration into an automaton over child elements and follows a list of children
 * through it. Parts are combined from single elements upwards, and joining two of them links the
 * last states of one to the first states of the other. State 0 stands for the place before the
 * first child; Finish links it, so it comes after the rest of the building and before the
 * matching.
 */
#include "ContentModel.h"

#include <algorithm>

namespace zel::xml {
namespace {

// Sets of states are kept sorted.
void Unite(ContentModel::States& set, const ContentModel::States& more) {
    const auto middle = set.insert(set.end(), more.begin(), more.end());
    std::inplace_merge(set.begin(), middle, set.end());
    set.erase(std::unique(set.begin(), set.end()), set.end());
}

}  // namespace

ContentModel::Part ContentModel::Element(std::string namespaceUri, std::string name) {
    const States only = {states_.size()};
    states_.push_back({std::move(namespaceUri), std::move(name)});
    return {only, only, false};
}

ContentModel::Part ContentModel::Sequence(std::span<const Part> parts) {
    Part whole;
    for (const Part& part : parts) {
        // The states that end the pieces so far lead on to this one, so the link is made before
        // `last` changes. For an optional a and then b, the whole can begin with a or b, but end
        // only with b.
        Connect(whole.last, part.first);
        if (whole.optional) Unite(whole.first, part.first);
        if (!part.optional) whole.last.clear();
        Unite(whole.last, part.last);
        whole.optional = whole.optional && part.optional;
    }
    return whole;
}

ContentModel::Part ContentModel::Choice(std::span<const Part> parts) {
    Part whole;
    whole.optional = parts.empty();
    for (const Part& part : parts) {
        Unite(whole.first, part.first);
        Unite(whole.last, part.last);
        whole.optional = whole.optional || part.optional;
    }
    return whole;
}

ContentModel::Part ContentModel::Repeated(Part part) {
    // The end leads back to the beginning; `optional` stays as it was, so a required part must
    // still occur once.
    Connect(part.last, part.first);
    return part;
}

void ContentModel::Finish(const Part& whole) {
    Connect(Start(), whole.first);
    states_.front().canEnd = whole.optional;
    for (const std::size_t state : whole.last) states_[state].canEnd = true;
    // Holds for (a|b)*, where each state can end and leads to both elements.
    free_ = std::ranges::all_of(states_, [&](const State& state) {
        return state.canEnd && state.successors == states_.front().successors;
    });
}

void ContentModel::Connect(const States& from, const States& to) {
    for (const std::size_t state : from) Unite(states_[state].successors, to);
}

void ContentModel::Next(const States& from, std::string_view namespaceUri, std::string_view name,
                        States& next) const {
    next.clear();
    for (const std::size_t state : from) {
        for (const std::size_t to : states_[state].successors) {
            // Two states can lead to the same one, which must not be entered twice.
            if (states_[to].name == name && states_[to].namespaceUri == namespaceUri &&
                std::ranges::find(next, to) == next.end()) {
                next.push_back(to);
            }
        }
    }
}

bool ContentModel::CanEnd(const States& at) const {
    return std::ranges::any_of(at, [&](std::size_t state) { return states_[state].canEnd; });
}

std::string ContentModel::Expected(const States& at) const {
    States next;
    for (const std::size_t state : at) Unite(next, states_[state].successors);
    std::string names;
    for (const std::size_t state : next) {
        names += (names.empty() ? "'" : ", '") + states_[state].name + "'";
    }
    return names.empty() ? "nothing" : names;
}

}  // namespace zel::xml
