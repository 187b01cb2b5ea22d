// Confines this process, and so every process it starts afterwards (the browser with its GPU
// process and SwiftShader's threads), to a set of cores with a cpuset cgroup of its own. taskset
// is not enough for the browser: SwiftShader's worker threads set their own affinity to any core,
// which a cgroup's cpuset still bounds. Both cgroup layouts are tried: v2 (cpuset among the
// controllers of /sys/fs/cgroup) and v1 (/sys/fs/cgroup/cpuset). The group is removed again by
// release().
import fs from 'node:fs';
import path from 'node:path';

const read = (file) => fs.readFileSync(file, 'utf8').trim();

// Where a group can be made: {root, v2}; null with the reason otherwise.
function findHierarchy() {
  const v2 = '/sys/fs/cgroup';
  try {
    if (fs.existsSync(path.join(v2, 'cgroup.controllers')) &&
        read(path.join(v2, 'cgroup.controllers')).split(/\s+/).includes('cpuset')) {
      return {root: v2, v2: true};
    }
  } catch (error) {
    // Not readable: try v1.
  }
  const v1 = '/sys/fs/cgroup/cpuset';
  if (fs.existsSync(path.join(v1, 'cpuset.cpus'))) return {root: v1, v2: false};
  return {reason: 'no cpuset controller under /sys/fs/cgroup'};
}

// Confines this process to `cores` ("0-3", "0,2"). Returns {confined: true, group, release} or
// {confined: false, reason}.
export function confineToCores(cores) {
  const hierarchy = findHierarchy();
  if (!hierarchy.root) return {confined: false, reason: hierarchy.reason};
  // The group this process is in now, which it goes back to at the end.
  const line = read('/proc/self/cgroup').split('\n').map((l) => l.split(':'))
    .find(([, controllers]) => (hierarchy.v2 ? controllers === '' : controllers.split(',').includes('cpuset')));
  const home = path.join(hierarchy.root, line ? line.slice(2).join(':') : '/');
  // Groups of earlier runs that ended without removing theirs: an empty group can be removed.
  for (const name of fs.readdirSync(home)) {
    if (!name.startsWith('lumaveth-bench-')) continue;
    try {
      fs.rmdirSync(path.join(home, name));
    } catch (error) {
      // In use by a run still going.
    }
  }
  const group = path.join(home, `lumaveth-bench-${process.pid}`);
  try {
    fs.mkdirSync(group);
  } catch (error) {
    return {confined: false, reason: `cannot make ${group}: ${error.code || error.message}`};
  }
  const remove = () => {
    try {
      fs.rmdirSync(group);
    } catch (error) {
      // Still in use or gone.
    }
  };
  try {
    if (hierarchy.v2) {
      // The parent must hand the controller down; its own subtree_control may already do so.
      const control = path.join(home, 'cgroup.subtree_control');
      if (!read(control).split(/\s+/).includes('cpuset')) fs.writeFileSync(control, '+cpuset');
      fs.writeFileSync(path.join(group, 'cpuset.cpus'), cores);
    } else {
      fs.writeFileSync(path.join(group, 'cpuset.cpus'), cores);
      // A v1 group takes no task before it has memory nodes: the parent's.
      fs.writeFileSync(path.join(group, 'cpuset.mems'), read(path.join(home, 'cpuset.mems')));
    }
    fs.writeFileSync(path.join(group, 'cgroup.procs'), String(process.pid));
  } catch (error) {
    remove();
    return {confined: false, reason: `cannot confine to cores ${cores} in ${group}: ${error.code || error.message}`};
  }
  const release = () => {
    // Back into the group this process came from, so that the group is empty once the browser is
    // gone and can be removed.
    try {
      fs.writeFileSync(path.join(home, 'cgroup.procs'), String(process.pid));
    } catch (error) {
      // Left for the system to clean up with the process.
    }
    remove();
  };
  return {confined: true, group, cores: read(path.join(group, 'cpuset.cpus')), release};
}
