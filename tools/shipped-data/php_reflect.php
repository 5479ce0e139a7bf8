<?php
// Prints the functions (with parameter lists and return types) and the constants of the
// PHP that runs this script, as JSON for the writer program; sorted, so the same PHP
// always gives the same output.
$typeName = function (?ReflectionType $t): string {
    return $t === null ? 'mixed' : (string)$t;
};
$groups = [];
foreach (get_loaded_extensions() as $ext) {
    $r = new ReflectionExtension($ext);
    $id = strtolower(str_replace([' ', '+'], ['_', ''], $ext));
    foreach ($r->getFunctions() as $f) {
        $args = [];
        foreach ($f->getParameters() as $p) {
            $a = '';
            if ($p->hasType()) $a .= $typeName($p->getType()) . ' ';
            if ($p->isPassedByReference()) $a .= '&';
            if ($p->isVariadic()) $a .= '...';
            $a .= '$' . $p->getName();
            if ($p->isOptional() && !$p->isVariadic()) {
                $a .= ' = ';
                try {
                    $a .= $p->isDefaultValueAvailable()
                        ? ($p->isDefaultValueConstant() ? $p->getDefaultValueConstantName()
                                                        : var_export($p->getDefaultValue(), true))
                        : '?';
                } catch (ReflectionException $e) {
                    $a .= '?';
                }
            }
            $args[] = str_replace(["\r", "\n"], ' ', $a);
        }
        $ret = $f->hasReturnType() ? $typeName($f->getReturnType())
             : ($f->hasTentativeReturnType() ? (string)$f->getTentativeReturnType() : 'mixed');
        $groups[$id][$f->getName()] = ['return' => $ret, 'arguments' => implode(', ', $args)];
    }
}
ksort($groups);
foreach ($groups as &$g) ksort($g);
unset($g);
$constants = [];
foreach (get_defined_constants(true) as $cat => $list) {
    if ($cat === 'user') continue;
    foreach ($list as $name => $value) $constants[$name] = gettype($value);
}
ksort($constants);
echo json_encode(['version' => PHP_MAJOR_VERSION . '.' . PHP_MINOR_VERSION,
                  'groups' => $groups, 'constants' => $constants],
                 JSON_PRETTY_PRINT | JSON_UNESCAPED_SLASHES | JSON_PARTIAL_OUTPUT_ON_ERROR), "\n";
