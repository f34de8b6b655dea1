#!/bin/bash
# Checks the Debian package for real, as root on a machine that does not have
# it installed: `make package` builds it; it holds the files `make install`
# installs; packaging/copyright names each header-only library compiled into
# its programs; lintian finds no error, no warning and no hardening tag in it
# (packaging/trivelo.lintian-overrides says which tags it overrides and why);
# `dpkg -i` installs it; `trvl --version` names the package's version; the
# installed system passes the install tests (its programs reach each other,
# man shows its page, its desktop entry, icon and completion work); and
# `dpkg -r` removes every file.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" != 0 ]; then
  echo "check-package: run as root: it installs and removes the package" >&2
  exit 1
fi
if dpkg-query -W trivelo >/dev/null 2>&1; then
  echo "check-package: the package trivelo is installed already; remove it first" >&2
  exit 1
fi

make package WERROR="${WERROR:-OFF}"
deb=$(ls -t build/trivelo_*.deb | head -n 1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== $deb holds the files make install installs"
make install DESTDIR="$work/destdir" PREFIX=/usr >/dev/null
(cd "$work/destdir" && find . ! -type d | sort) >"$work/installed"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$work/packaged"
diff -u "$work/installed" "$work/packaged"

echo "== packaging/copyright names each library whose code is compiled in"
# The headers the programs' objects were compiled with (ninja keeps them),
# by the Debian package that holds them. A package that holds no library to
# link is a header-only library, whose code is then in the programs, so its
# notice belongs in the copyright; linux-libc-dev holds only the kernel's
# declarations.
headers=$(cd build && ninja -t deps | awk '/^[^ ].*: #deps/ { object = $1 }
  /^    \/usr\/include\// && object !~ /^(tests|bench|fuzz|scripts)\// { print $1 }' |
  xargs -r realpath -s -m | sort -u)
missing=0
for package in $(dpkg -S $headers | cut -d: -f1 | tr ', ' '\n\n' | sort -u); do
  [ "$package" = linux-libc-dev ] && continue
  dpkg -L "$package" | grep -qE '\.(so|a)$' && continue
  if ! grep -q "Debian's $package" packaging/copyright; then
    echo "check-package: $package is compiled into the programs; packaging/copyright does not name it" >&2
    missing=1
  fi
done
[ "$missing" = 0 ]

echo "== lintian"
# Informational tags are shown too, for the hardening ones among them.
status=0
lintian --info --fail-on error,warning "$deb" >"$work/lintian" 2>&1 || status=$?
grep -v '^running with root privileges' "$work/lintian" || true
if [ "$status" != 0 ]; then
  echo "check-package: lintian finds errors or warnings (status $status)" >&2
  exit 1
fi
if grep -E '^I: [^ ]+ (hardening-|binary-has-unneeded-section)' "$work/lintian"; then
  echo "check-package: lintian finds the binaries not hardened or not stripped" >&2
  exit 1
fi

echo "== dpkg -i"
dpkg -i "$deb"
# A check that fails from here on leaves no package behind.
trap 'dpkg -r trivelo >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
dpkg-query -L trivelo | sort >"$work/files"

echo "== trvl --version"
version=$(dpkg-query -W -f='${Version}' trivelo)
[ "$(/usr/bin/trvl --version)" = "trvl (TRIVELO) $version" ]

echo "== the installed system"
TRIVELO_INSTALLED_ROOT=/ build/tests/e2e/e2e_tests --gtest_filter='Installed.*' --gtest_brief=1

echo "== dpkg -r"
trap 'rm -rf "$work"' EXIT
dpkg -r trivelo
left=0
while read -r path; do
  if [ -e "$path" ] && { [ ! -d "$path" ] || [ "$path" = /usr/libexec/trivelo ]; }; then
    echo "check-package: left behind: $path" >&2
    left=1
  fi
done <"$work/files"
[ "$left" = 0 ]
echo "check-package: the package installs, works and removes cleanly"
