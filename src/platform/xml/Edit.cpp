#include "Dom.h"
#include "Tree.h"
#include "Validator.h"

namespace zel::xml {

Edit::Edit(Document document) : document_(std::move(document)) {
    journal_ = Journal::Open();
    if (!journal_) {
        own_ = std::make_unique<Journal>();
        journal_ = Journal::Open() = own_.get();
    }
    first_ = journal_->steps.size();
}

Edit::~Edit() {
    if (open_) Undo();
    if (own_ && Journal::Open() == own_.get()) Journal::Open() = nullptr;
}

std::optional<std::string> Edit::Keep() {
    if (!open_) return std::nullopt;
    std::optional<Fault> fault;
    if (document_) {
        const std::span steps(journal_->steps.begin() + static_cast<std::ptrdiff_t>(first_),
                              journal_->steps.end());
        fault = ValidateChanges(static_cast<DocumentData&>(document_.data()), steps);
    }
    if (fault) {
        Undo();
        return fault->reason;
    }
    open_ = false;
    if (own_) Journal::Open() = nullptr;
    return std::nullopt;
}

void Edit::Undo() {
    open_ = false;
    // Undoing records nothing.
    Journal* const open = std::exchange(Journal::Open(), nullptr);
    auto& steps = journal_->steps;
    for (; steps.size() > first_; steps.pop_back()) {
        Journal::Step& step = steps.back();
        NodeData& node = *step.node.get();
        switch (step.change) {
            case Journal::Change::Linked:
                if (node.parent) Unlink(node);
                break;
            case Journal::Change::Unlinked: Link(*step.parent.get(), node, step.next.get()); break;
            case Journal::Change::Valued:
                node.value = std::move(step.value);
                node.origin = step.origin;
                break;
        }
    }
    ++Revision();
    Journal::Open() = open;
}

}  // namespace zel::xml
