// A fresh folder per test, removed afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace kepo::contour::test {

// Owns one folder under the system temp directory for its lifetime; copying is deleted so only one
// object ever removes the folder.
class TempFolder {
public:
    TempFolder()
    {
        std::random_device rd;
        // Two random_device draws make the name unlikely to clash with tests running at the same
        // time.
        m_path = std::filesystem::temp_directory_path() /
                 ("kepo_contour_" + std::to_string(rd()) + "_" + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder()
    {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // Gives a path inside the folder, as in dir / "ANPASS.DAT".
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    // Binary mode writes "\r\n" and every other byte exactly as given.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace kepo::contour::test
