# Checks #include "..." lines against the layer rules (see layers.txt).
# Reads grep -n output (file:line:text) on its input. Variables:
#   rules       the rules file
#   rules_name  its name in messages
#   files       a file listing every source file checked, one a line
# Prints one line per offence on stdout; exits 0 (clean), 1 (offences) or
# 2 (the rules themselves are wrong). Plain POSIX awk: Debian's mawk runs it.

function trim(s) {
    sub(/^[ \t\r]+/, "", s)
    sub(/[ \t\r]+$/, "", s)
    return s
}

# Whether path is folder or lies below it.
function under(path, folder) {
    return folder != "" && (path == folder || index(path, folder "/") == 1)
}

function dirname(path,    slash) {
    slash = match(path, /\/[^\/]*$/)
    return slash ? substr(path, 1, slash - 1) : ""
}

# Drops "." and "dir/.." from a path, as the compiler would see it.
function normalize(path,    n, parts, kept, depth, ups, i, s) {
    n = split(path, parts, "/")
    depth = 0
    ups = ""
    for (i = 1; i <= n; i++) {
        if (parts[i] == "" || parts[i] == ".") continue
        if (parts[i] == "..") {
            if (depth > 0) depth--
            else ups = ups "../"
            continue
        }
        kept[++depth] = parts[i]
    }
    s = ups
    for (i = 1; i <= depth; i++) s = s (i > 1 ? "/" : "") kept[i]
    return s
}

function rules_error(line, message) {
    printf "%s:%d: %s\n", rules_name, line, message > "/dev/stderr"
    rules_broken = 1
}

function read_rules(    text, n, colon, key, rest, count, parts, i) {
    n = 0
    while ((getline text < rules) > 0) {
        n++
        sub(/#.*/, "", text)
        text = trim(text)
        if (text == "") continue
        colon = index(text, ":")
        key = trim(substr(text, 1, colon - 1))
        sub(/\/+$/, "", key)
        if (colon == 0 || key == "" || key ~ /[ \t]/) {
            rules_error(n, "expected \"folder: the folders it may include\"")
            continue
        }
        if (key in key_line) {
            rules_error(n, key " has a line already (line " key_line[key] ")")
            continue
        }
        key_line[key] = n
        keys[++key_count] = key
        allow_count[key] = 0
        rest = trim(substr(text, colon + 1))
        if (rest == "skip") {
            skipped[key] = 1
            continue
        }
        count = split(rest, parts, /[ \t]+/)
        for (i = 1; i <= count; i++) {
            sub(/\/+$/, "", parts[i])
            allow[key, ++allow_count[key]] = parts[i]
        }
    }
    close(rules)
}

# A folder the rules know: a listed folder, a folder holding listed ones, a
# folder inside a listed one, or the tests of any of those.
function known(folder,    j) {
    if (folder == "tests/support") return 1
    for (j = 1; j <= key_count; j++)
        if (under(keys[j], folder) || under(folder, keys[j])) return 1
    if (index(folder, "tests/") == 1) return known(substr(folder, 7))
    return 0
}

# Whether the files of folder a may include files of folder b.
function reaches(a, b,    i, e) {
    if (a == b) return 0
    if (under(b, a)) return 1
    for (i = 1; i <= allow_count[a]; i++) {
        e = allow[a, i]
        if (under(b, e) || under(e, b)) return 1
    }
    return 0
}

# Depth-first walk; reports the first circle it meets.
function visit(k,    j, next_key, i, path) {
    state[k] = 1
    stack[++stack_depth] = k
    for (j = 1; j <= key_count; j++) {
        next_key = keys[j]
        if ((next_key in skipped) || !reaches(k, next_key)) continue
        if (state[next_key] == 1) {
            path = ""
            for (i = 1; i <= stack_depth; i++)
                if (path != "" || stack[i] == next_key) path = path stack[i] " -> "
            rules_error(key_line[next_key], "the rules go round in a circle: " path next_key)
            return 1
        }
        if (state[next_key] == 0 && visit(next_key)) return 1
    }
    stack_depth--
    state[k] = 2
    return 0
}

function check_rules(    j, k, i) {
    for (j = 1; j <= key_count; j++) {
        k = keys[j]
        for (i = 1; i <= allow_count[k]; i++)
            if (!known(allow[k, i])) rules_error(key_line[k], k " may use \"" allow[k, i] "\", which is no folder these rules know")
    }
    if (rules_broken) return
    for (j = 1; j <= key_count; j++)
        if (!(keys[j] in skipped) && state[keys[j]] == 0 && visit(keys[j])) return
}

function owner(path,    j, best) {
    best = ""
    for (j = 1; j <= key_count; j++)
        if (under(path, keys[j]) && length(keys[j]) > length(best)) best = keys[j]
    return best
}

function join_allowed(key,    i, s) {
    s = ""
    for (i = 1; i <= allow_count[key]; i++) s = s (i > 1 ? ", " : "") allow[key, i]
    return s
}

# The rule of tests/<folder>: what <folder> may use, those folders' tests and
# tests/support. Made once per folder, under the name "tests/<folder>".
function mirror_rule(folder,    name, i, n) {
    name = "tests/" folder
    if (name in rule_own) return name
    rule_own[name] = name
    n = 0
    rule_allow[name, ++n] = folder
    for (i = 1; i <= allow_count[folder]; i++) {
        rule_allow[name, ++n] = allow[folder, i]
        rule_allow[name, ++n] = "tests/" allow[folder, i]
    }
    rule_allow[name, ++n] = "tests/support"
    rule_allow_count[name] = n
    rule_text[name] = folder (allow_count[folder] ? ", " join_allowed(folder) ", their tests" : ", its tests") " and tests/support"
    return name
}

function plain_rule(key,    i) {
    if (key in rule_own) return key
    rule_own[key] = key
    for (i = 1; i <= allow_count[key]; i++) rule_allow[key, i] = allow[key, i]
    rule_allow_count[key] = allow_count[key]
    rule_text[key] = allow_count[key] ? join_allowed(key) : "itself"
    return key
}

# Which rule a file follows: "" when no line covers it, "-" when skipped.
function rule_for(file,    key, mirrored) {
    key = owner(file)
    if (key != "") return (key in skipped) ? "-" : plain_rule(key)
    if (index(file, "tests/") != 1) return ""
    mirrored = owner(substr(file, 7))
    if (mirrored == "" || (mirrored in skipped)) return ""
    return mirror_rule(mirrored)
}

function allowed(rule, target,    i) {
    if (under(target, rule_own[rule])) return 1
    for (i = 1; i <= rule_allow_count[rule]; i++)
        if (under(target, rule_allow[rule, i])) return 1
    return 0
}

BEGIN {
    read_rules()
    check_rules()
    if (rules_broken) {
        done = 1
        exit 2
    }
    while ((getline file < files) > 0) {
        is_file[file] = 1
        file_count++
        rule_of[file] = rule_for(file)
        if (rule_of[file] == "") {
            folder = dirname(file)
            if (!(folder in uncovered)) {
                uncovered[folder] = file
                uncovered_count++
            }
        }
    }
    close(files)
}

{
    colon = index($0, ":")
    file = substr($0, 1, colon - 1)
    rest = substr($0, colon + 1)
    colon = index(rest, ":")
    line = substr(rest, 1, colon - 1)
    text = substr(rest, colon + 1)
    if (!(file in rule_of)) next
    rule = rule_of[file]
    if (rule == "" || rule == "-" || !match(text, /"[^"]*"/)) next
    written = substr(text, RSTART + 1, RLENGTH - 2)
    include_count++
    # Quoted includes are looked up next to the including file first.
    target = normalize(dirname(file) "/" written)
    if (!(target in is_file)) target = normalize(written)
    if (!allowed(rule, target)) {
        print file ":" line ": includes " target ", but " rule " may only use " rule_text[rule]
        offences++
    }
}

END {
    if (done) exit 2
    for (folder in uncovered)
        print uncovered[folder] ": no line of " rules_name " covers " folder
    if (offences || uncovered_count) {
        if (offences) printf "layering: %d include(s) break the rules of %s\n", offences, rules_name > "/dev/stderr"
        if (uncovered_count) printf "layering: %d folder(s) have no line in %s\n", uncovered_count, rules_name > "/dev/stderr"
        exit 1
    }
    printf "layering: %d includes in %d files follow %s\n", include_count, file_count, rules_name > "/dev/stderr"
}
