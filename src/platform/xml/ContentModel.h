#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zel::xml {

// Which child elements may follow which. Each element that a declaration lists is one state; all
// states that the children so far can have led to are followed at once, so nothing is ever retried.
class ContentModel {
public:
    using States = std::vector<std::size_t>;

    // A piece of the model: the states it can begin and end with.
    struct Part {
        States first;
        States last;
        bool optional = true;
    };

    // Building, from the leaves up.
    Part Element(std::string namespaceUri, std::string name);
    Part Sequence(std::span<const Part> parts);
    static Part Choice(std::span<const Part> parts);
    Part Repeated(Part part);
    void Finish(const Part& whole);

    // Matching. No states are left after an element that does not fit.
    static constexpr std::size_t kStart = 0;
    static States Start() { return {kStart}; }
    // Gives the states in `next`, whose room is used again.
    void Next(const States& from, std::string_view namespaceUri, std::string_view name,
              States& next) const;
    bool CanEnd(const States& at) const;
    // Whether any number of the elements, in any order, fits: as with a repeated choice.
    bool IsFree() const { return free_; }
    // The names that could come next, for a message.
    std::string Expected(const States& at) const;

private:
    struct State {
        std::string namespaceUri;
        std::string name;
        States successors{};
        bool canEnd = false;
    };

    void Connect(const States& from, const States& to);

    std::vector<State> states_ = std::vector<State>(1);
    bool free_ = false;
};

}  // namespace zel::xml
