/*
 * Keeps named variables in parallel arrays that share one row index: a name, a type and a slot for
 * each kind of value. Texts sit apart in one character pool, reached through a numbered table of
 * start and end positions that count from 1 and include both ends. A text variable holds the
 * number of its text, so removing a text renumbers the references to later ones. Table order is
 * also pool order, because new texts go in behind the fill mark; compaction and replacement in
 * place rely on that.
 */
#include "macro/variables.h"

#include <algorithm>
#include <cstring>

#include "dialogue/io_state.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"

namespace talvo {
namespace {

using Store = IO_VARIABLES;

Store& store() { return io_state().VARIABLES; }

// Names are kept in 32 characters; a longer name is cut on lookup as well,
// so that it is found again by the name it was defined with.
std::string_view name_key(std::string_view name) {
  // Cutting comes before trimming: if character 32 of a longer name is a blank, the cut leaves a
  // blank at the end. stored_name trims it from the stored name, so the key has to lose it too.
  name = name.substr(0, Store::NAME_LENGTH);
  std::size_t n = name.size();
  while (n > 0 && name[n - 1] == ' ') --n;
  return name.substr(0, n);
}

std::string_view stored_name(const Store& s, int i) {
  const auto& n = s.names[static_cast<std::size_t>(i)];
  std::size_t len = Store::NAME_LENGTH;
  while (len > 0 && n[len - 1] == ' ') --len;
  return std::string_view(n.data(), len);
}

int lookup(std::string_view name) {
  const Store& s = store();
  std::string_view key = name_key(name);
  for (int i = 0; i < s.count; ++i)
    if (stored_name(s, i) == key) return i + 1;
  return 0;
}

bool is_text_type(char type) { return type == 's' || type == 'u'; }

// Moves texts towards the start of the pool to close the gaps between them;
// the gap before the first text stays. Returns the end of the last text.
int compact_pool(Store& s) {
  if (s.string_count == 0) return 0;
  int running_end = s.text_end[0];
  for (int k = 1; k < s.string_count; ++k) {
    int start = s.text_start[static_cast<std::size_t>(k)];
    int end = s.text_end[static_cast<std::size_t>(k)];
    // Positions count from 1, so running_end is also the 0-based index of the next free character.
    // With texts at 1-3 and 6-8, the second moves from index 5 to index 3 and becomes 4-6. The
    // ranges can overlap, hence memmove.
    if (start > running_end + 1) {
      int len = end - start + 1;
      if (len > 0)
        std::memmove(&s.pool[static_cast<std::size_t>(running_end)],
                     &s.pool[static_cast<std::size_t>(start - 1)], static_cast<std::size_t>(len));
      s.text_start[static_cast<std::size_t>(k)] = running_end + 1;
      s.text_end[static_cast<std::size_t>(k)] = running_end + len;
    }
    running_end = s.text_end[static_cast<std::size_t>(k)];
  }
  return running_end;
}

// Stores a new text behind the fill mark (compacting first when it does not
// fit); the new text's number, or 0 when the pool is full.
int store_new_text(Store& s, std::string_view text) {
  int n = static_cast<int>(text.size());
  int place = s.fill_mark;
  if (place + n > Store::POOL_LENGTH) {
    place = compact_pool(s);
    if (place + n > Store::POOL_LENGTH) {
      // The texts have already moved, so the fill mark must follow them even though nothing was
      // stored.
      s.fill_mark = place;
      return 0;
    }
  }
  int k = s.string_count++;
  // With the fill mark at 10, "ABC" gets start 11 and end 13 and is copied to index 10. An empty
  // text gets start 11 and end 10, so its length works out as 0.
  s.text_start[static_cast<std::size_t>(k)] = place + 1;
  s.text_end[static_cast<std::size_t>(k)] = place + n;
  if (n > 0) std::memcpy(&s.pool[static_cast<std::size_t>(place)], text.data(), static_cast<std::size_t>(n));
  s.fill_mark = place + n;
  return k + 1;
}

void set_name(Store& s, int i, std::string_view name) {
  auto& slot = s.names[static_cast<std::size_t>(i)];
  // A row freed by IO_UNSET_VARIABLE keeps its old name, so without the blanks a shorter new name
  // would end in letters of the old one.
  slot.fill(' ');
  std::string_view cut = name.substr(0, Store::NAME_LENGTH);
  std::copy(cut.begin(), cut.end(), slot.begin());
}

// Sets only the outputs that belong to the type found; the others keep what the caller had in
// them.
void read_value(const Store& s, int i, char& type, int32_t& int_value, bool& log_value,
                float& real_value, int& text_length, std::string& text_value) {
  std::size_t u = static_cast<std::size_t>(i);
  type = s.types[u];
  switch (type) {
    case 'i': int_value = s.integers[u]; break;
    case 'l': log_value = (s.logicals[u] & 1) != 0; break;
    case 'r': real_value = s.reals[u]; break;
    case 's':
    case 'u': {
      int k = s.string_index[u];
      if (k < 1 || k > s.string_count) {
        text_length = 0;
        text_value.clear();
        break;
      }
      int start = s.text_start[static_cast<std::size_t>(k - 1)];
      int end = s.text_end[static_cast<std::size_t>(k - 1)];
      int len = std::max(0, end - start + 1);
      text_length = len;
      // An empty text behind a full pool starts one past the last character, so the pool is not
      // indexed when the length is 0.
      text_value.assign(len > 0 ? &s.pool[static_cast<std::size_t>(start - 1)] : "", static_cast<std::size_t>(len));
      break;
    }
    default: break;
  }
}

}  // namespace
}  // namespace talvo

using namespace talvo;

void IO_SET_VARKILLSTR(int index, int32_t& status) {
  Store& s = store();
  if (index < 1 || index > s.string_count) {
    status_fail(status, IO_BASE + 5, "Subroutine IO_SET_VARKILLSTR V0.1");
    return;
  }
  for (int k = index; k < s.string_count; ++k) {
    s.text_start[static_cast<std::size_t>(k - 1)] = s.text_start[static_cast<std::size_t>(k)];
    s.text_end[static_cast<std::size_t>(k - 1)] = s.text_end[static_cast<std::size_t>(k)];
  }
  --s.string_count;
  for (int i = 0; i < s.count; ++i) {
    std::size_t u = static_cast<std::size_t>(i);
    // With text 2 of 4 removed, references 3 and 4 become 2 and 3. A reference to the removed text
    // itself stays as it is, so the caller must replace it or remove its variable.
    if (is_text_type(s.types[u]) && s.string_index[u] > index) --s.string_index[u];
  }
}

int IO_VAR_NUMBER(std::string_view name, int32_t& status) {
  if (status_bad_on_entry(status, "Function Io_var_number V0.1")) return 0;
  return lookup(name);
}

void IO_SET_VARIABLE(std::string_view name, char type, int32_t int_value, bool log_value,
                     float real_value, int text_length, std::string_view text_value,
                     int& return_code, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_SET_VARIABLE V0.5")) return;
  Store& s = store();
  return_code = 0;
  std::string_view text;
  if (is_text_type(type) && text_length > 0)
    text = text_value.substr(0, std::min<std::size_t>(static_cast<std::size_t>(text_length), text_value.size()));

  int number = lookup(name);
  if (number == 0) {
    if (s.count >= Store::MAX_VARIABLES) {
      return_code = 1;
      return;
    }
    int i = s.count;
    std::size_t u = static_cast<std::size_t>(i);
    // Name, type and count are written only after the value has been stored, so a full pool or
    // text table leaves no half-defined variable behind.
    if (is_text_type(type)) {
      if (s.string_count >= Store::MAX_STRINGS) {
        return_code = 3;
        return;
      }
      int k = store_new_text(s, text);
      if (k == 0) {
        return_code = 2;
        return;
      }
      s.string_index[u] = k;
    } else if (type == 'i') {
      s.integers[u] = int_value;
    } else if (type == 'l') {
      s.logicals[u] = log_value ? -1 : 0;
    } else if (type == 'r') {
      s.reals[u] = real_value;
    }
    set_name(s, i, name);
    s.types[u] = type;
    s.count = i + 1;
    return;
  }

  std::size_t u = static_cast<std::size_t>(number - 1);
  if (s.types[u] != type) {
    IO_WRITE("WARNING: Attempt to change data type or variable", status);
    return_code = 3;
    return;
  }
  switch (type) {
    case 'i': s.integers[u] = int_value; return;
    case 'l': s.logicals[u] = log_value ? -1 : 0; return;
    case 'r': s.reals[u] = real_value; return;
    default: break;
  }
  if (!is_text_type(type)) return;

  int k = s.string_index[u];
  if (k < 1 || k > s.string_count) {
    status_fail(status, IO_BASE + 5, "Subroutine IO_SET_VARKILLSTR V0.1");
    return;
  }
  std::size_t ku = static_cast<std::size_t>(k - 1);
  // A text may grow up to the start of the next one, which includes space left when it was
  // shortened earlier: starts at 11 and 21 give the first text 10 characters.
  int room = k < s.string_count ? s.text_start[ku + 1] - s.text_start[ku] : Store::POOL_LENGTH - s.text_start[ku];
  int n = static_cast<int>(text.size());
  if (n <= room) {
    int start = s.text_start[ku];
    if (n > 0) std::memcpy(&s.pool[static_cast<std::size_t>(start - 1)], text.data(), static_cast<std::size_t>(n));
    s.text_end[ku] = start + n - 1;
    if (s.fill_mark < s.text_end[ku]) s.fill_mark = s.text_end[ku];
    return;
  }
  // The old text goes first, so that its table entry is free and compaction may reuse its space
  // for the longer one. The price is that the old value is lost if the new one does not fit.
  IO_SET_VARKILLSTR(k, status);
  int fresh = store_new_text(s, text);
  if (fresh == 0) {
    // The row stays defined, with a type that owns no text, so later renumbering and removal pass
    // over its stale text number.
    s.types[u] = '*';
    return_code = 2;
    return;
  }
  s.string_index[u] = fresh;
}

void IO_INQ_VARIABLE(std::string_view name, int& return_code, char& type, int32_t& int_value,
                     bool& log_value, float& real_value, int& text_length, std::string& text_value,
                     int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_INQ_VARIABLE V0.3")) return;
  int number = lookup(name);
  if (number == 0) {
    return_code = 1;
    return;
  }
  return_code = 0;
  read_value(store(), number - 1, type, int_value, log_value, real_value, text_length, text_value);
}

void IO_INQ_VARNUM(int number, int& count, int& return_code, std::string& name, char& type,
                   int32_t& int_value, bool& log_value, float& real_value, int& text_length,
                   std::string& text_value, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_INQ_VARNUM V0.1")) return;
  const Store& s = store();
  count = s.count;
  if (number < 1 || number > s.count) {
    return_code = 1;
    return;
  }
  return_code = 0;
  name = std::string(stored_name(s, number - 1));
  read_value(s, number - 1, type, int_value, log_value, real_value, text_length, text_value);
}

void IO_UNSET_VARIABLE(std::string_view name, int& return_code, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_UNSET_VARIABLE V0.2")) return;
  Store& s = store();
  int number = lookup(name);
  if (number == 0) {
    return_code = 1;
    return;
  }
  std::size_t u = static_cast<std::size_t>(number - 1);
  if (is_text_type(s.types[u])) {
    // This must come before the rows move: it corrects the text numbers in place, and the loop
    // below then copies the corrected ones.
    IO_SET_VARKILLSTR(s.string_index[u], status);
    if (status != STATUS_GOOD) return;
  }
  // Later variables move up one row, so their numbers fall by one: removing number 2 of 4 turns 3
  // and 4 into 2 and 3.
  for (int i = number; i < s.count; ++i) {
    std::size_t to = static_cast<std::size_t>(i - 1), from = static_cast<std::size_t>(i);
    s.names[to] = s.names[from];
    s.types[to] = s.types[from];
    s.integers[to] = s.integers[from];
    s.logicals[to] = s.logicals[from];
    s.reals[to] = s.reals[from];
    s.string_index[to] = s.string_index[from];
  }
  --s.count;
  return_code = 0;
}
