#!/usr/bin/env bash
# The layer rule: each library folder includes only from itself and from the
# folders below it. Includes are written from the repository root, so the
# first part of an include names the layer it comes from. Prints every
# include that points up or sideways and fails when there is one.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# folder: the folders it may include from (besides itself), lowest first.
declare -A below=(
  [shared]=""
  [shared/ui]="shared"
  [shared/platform]="shared shared/ui"
  [shared/sound]="shared shared/ui shared/platform"
  [shared/help]="shared shared/ui shared/platform"
  [scheduler/common]="shared shared/ui shared/platform shared/sound shared/help"
  [scheduler/schedule]="shared shared/ui shared/platform shared/sound shared/help scheduler/common"
  [scheduler/todo]="shared shared/ui shared/platform shared/sound shared/help scheduler/common"
  [scheduler/alarms]="shared shared/ui shared/platform shared/sound shared/help scheduler/common"
  [scheduler/shell]="shared shared/ui shared/platform shared/sound shared/help scheduler/common scheduler/schedule scheduler/todo scheduler/alarms"
  [scheduler/app]="shared shared/ui shared/platform shared/sound shared/help scheduler/common scheduler/schedule scheduler/todo scheduler/alarms scheduler/shell"
  [skin-editor/package]="shared"
  [skin-editor/authoring]="shared"
  [skin-editor]="shared shared/ui shared/platform shared/sound shared/help skin-editor/package"
  [skin-editor/authoring/ui]="shared shared/ui shared/platform shared/sound shared/help skin-editor/package skin-editor skin-editor/authoring"
  [skin-editor/app]="shared shared/ui shared/platform shared/sound shared/help skin-editor/package skin-editor skin-editor/authoring skin-editor/authoring/ui"
)

bad=0
while IFS= read -r file; do
  folder=$(dirname "$file")
  if [ -z "${below[$folder]+set}" ]; then
    echo "$file: its folder $folder is no library the layer rule knows (add it to ${BASH_SOURCE[0]})"
    bad=1
    continue
  fi
  allowed=" $folder ${below[$folder]} "
  while IFS=: read -r line target; do
    case "$target" in
      *.moc) continue ;;
    esac
    from=$(dirname "$target")
    if [[ "$allowed" != *" $from "* ]]; then
      echo "$file:$line: includes \"$target\" from $from, which is not below $folder"
      bad=1
    fi
  done < <(grep -n -o -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+"' "$file" |
           sed -E 's/^([0-9]+):.*"([^"]+)"/\1:\2/')
done < <(git ls-files 'shared/*.h' 'shared/*.cpp' 'scheduler/*.h' 'scheduler/*.cpp' \
                      'skin-editor/*.h' 'skin-editor/*.cpp')
if [ "$bad" -ne 0 ]; then
  echo "The layer rule is broken: a folder includes only from the folders below it." >&2
  exit 1
fi
echo "Layers in order."
