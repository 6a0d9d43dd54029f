#include "platform/runtime/file_system_object.h"

#include <memory>

#include "platform/com/com_object.h"
#include "platform/com/host_call.h"
#include "platform/runtime/buffered_file.h"
#include "platform/runtime/host_path.h"

namespace platform {
namespace {

class TextStream final : public ComObject<ITextStream> {
public:
    TextStream(const std::string& path, BufferedFile::Existing existing) : file_(path, existing) {}

    // One call per output line of a large export: the text goes into the chunk, and only a full
    // chunk reaches the system.
    void Write(std::string_view text) override {
        HostCall("ITextStream.Write");
        file_.WriteText(text);
    }

    void Close() override {
        HostCall("ITextStream.Close");
        file_.Close();
    }

private:
    BufferedFile file_;
};

class FileSystem final : public ComObject<IFileSystem> {
public:
    ComPtr<ITextStream> CreateTextFile(const std::string& path, bool overwrite) override {
        HostCall("IFileSystem.CreateTextFile");
        const BufferedFile::Existing existing =
            overwrite ? BufferedFile::Existing::kReplace : BufferedFile::Existing::kRefuse;
        return MakeObject<TextStream>(ResolveHostPath(path), existing);
    }
};

}  // namespace

ComPtr<IFileSystem> NewFileSystemObject() { return MakeObject<FileSystem>(); }

}  // namespace platform
