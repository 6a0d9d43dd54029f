/*
 * Hands out queued scripts and answers from the front, each at most once, and falls back to a
 * default when the queue is empty. The queues are independent, so order is kept only among prompts
 * of the same kind.
 */
#include "hosts/headless/forms/scripted_user.h"

namespace headless {
namespace {

template <class T>
std::optional<T> TakeFront(std::deque<T>& queue) {
    if (queue.empty()) return std::nullopt;
    std::optional<T> front(std::move(queue.front()));
    queue.pop_front();
    return front;
}

}  // namespace

std::size_t ScriptedUser::UnusedAnswers() const noexcept {
    return scripts_.size() + message_box_answers_.size() + save_dialog_answers_.size() + overwrite_answers_.size();
}

std::optional<ScriptedUser::Script> ScriptedUser::TakeScript() { return TakeFront(scripts_); }

platform::MsgBoxResult ScriptedUser::TakeMessageBoxAnswer(const platform::MessageBoxRequest& request) {
    if (const auto answer = TakeFront(message_box_answers_)) return *answer;
    return request.buttons == platform::MsgBoxButtons::YesNo ? platform::kMsgBoxYes : platform::kMsgBoxOk;
}

std::optional<std::string> ScriptedUser::TakeSaveDialogAnswer() {
    // The queue's elements are themselves optional: a queued cancel is found and used up, yet
    // reaches the caller as the same nullopt that an empty queue gives.
    if (auto answer = TakeFront(save_dialog_answers_)) return std::move(*answer);
    return std::nullopt;
}

bool ScriptedUser::TakeOverwriteAnswer() { return TakeFront(overwrite_answers_).value_or(false); }

}  // namespace headless
