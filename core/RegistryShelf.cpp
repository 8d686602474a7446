/*
 * Passes shelf calls on to the named-task registry functions; loading turns errors into messages
 * beside the tasks it could read, while saving and removing let exceptions through.
 */
#include "RegistryShelf.h"

std::vector<NamedTask> RegistryShelf::Load(std::vector<std::u16string>& errors) {
  NamedTasksRead read;
  try {
    read = ReadNamedTasks(registry_);
  } catch (const AppError& error) {
    errors.push_back(error.Text());
    return {};
  }
  for (const NamedTaskError& error : read.errors) errors.push_back(error.Text());
  return std::move(read.tasks);
}

void RegistryShelf::Save(const NamedTask& task) {
  SaveNamedTask(registry_, task);
}

void RegistryShelf::Remove(std::u16string_view name) {
  DeleteNamedTask(registry_, name);
}
