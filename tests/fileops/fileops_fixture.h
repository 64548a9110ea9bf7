#pragma once
// What the file operations' tests share: the main window's seven working fields as one value, the
// dispatcher's call, finding a folder list's entry by name, and a second drive.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/browse_lists.h"
#include "platform/controls.h"
#include "shell/frmMain.h"

namespace kestrel::test {

struct WorkingFields {
  std::string txtDOSPath, txtPATH, txtLongPathName, txtShortPathName;
  std::vector<std::string> lstToCompress, lstLongName, lstDOSName;
  bool operator==(const WorkingFields&) const = default;
};

inline std::vector<std::string> Items(const platform::ListBox& list) {
  std::vector<std::string> items;
  for (int16_t i = 0; i < list.ListCount(); ++i) items.push_back(list.List(i));
  return items;
}

// The names a file list shows, in order.
inline std::vector<std::string> FileNames(const platform::FileListBox& list) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < list.ListCount(); ++i) names.push_back(list.List(i));
  return names;
}

inline WorkingFields FieldsOf(const frmMain& form) {
  return {form.txtDOSPath.Text(),      form.txtPATH.Text(),    form.txtLongPathName.Text(),
          form.txtShortPathName.Text(), Items(form.lstToCompress), Items(form.lstLongName),
          Items(form.lstDOSName)};
}

inline void PrintTo(const WorkingFields& f, std::ostream* os) {
  auto list = [os](const std::vector<std::string>& v) {
    *os << "{";
    for (const auto& s : v) *os << "\"" << s << "\" ";
    *os << "}";
  };
  *os << "DOSPath \"" << f.txtDOSPath << "\" PATH \"" << f.txtPATH << "\" LongPathName \"" << f.txtLongPathName
      << "\" ShortPathName \"" << f.txtShortPathName << "\" ToCompress ";
  list(f.lstToCompress);
  *os << " LongName ";
  list(f.lstLongName);
  *os << " DOSName ";
  list(f.lstDOSName);
}

inline void Dispatch(frmMain& form, int16_t index) { form.mPopUp2_Click(index); }

// A mount table for the real drives service with two drives that can be read: the root and the
// mount at secondRoot (listed as a drive because the home folder lies on it).
inline std::string TwoDrivesMountTable(const std::string& secondRoot) {
  return "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n27 22 8:33 / " + secondRoot + " rw - ext4 /dev/sdc1 rw\n";
}

// The index of the subfolder called name in the folder list; fails the test when there is none.
inline int16_t SubFolderIndex(const platform::DirListBox& list, const std::string& name) {
  for (int16_t i = 0; i < list.ListCount(); ++i)
    if (list.EntryText(i) == name) return i;
  ADD_FAILURE() << "no subfolder " << name << " in " << list.Path();
  return -1;
}

}  // namespace kestrel::test
